#pragma once
#include "freespace/CleanupModel.h"

#include <QElapsedTimer>

// The prepared plan that check 1 and the review share: when it can be reused, and planning every
// known export again without keep rules. Background threads.
namespace CleanupPrepare {

// None when `prepared` can be reused at `now` for exports of `fingerprint`; otherwise the note
// of the log line that says why the exports are read again.
std::optional<QString> staleNote(const std::optional<CleanupModel::Prepared>& prepared,
                                 const QString& fingerprint, const QDateTime& now);

// The roots of the known exports, in their order, readable as `manifests` answers.
QStringList knownRoots(const CleanupModel::Manifests& manifests);

// Plans the roots; the result is stamped when planning ended, with `fingerprint`, or the
// fingerprint taken afterwards when none is given.
CleanupModel::Prepared plan(const QStringList& roots, const Cleanup::Progress& progress,
                            const std::optional<QString>& fingerprint = std::nullopt);

// The time since `started` for a log line: "%.1f".
QString seconds(const QElapsedTimer& started);

} // namespace CleanupPrepare
