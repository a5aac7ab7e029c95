#pragma once
#include "export/ExportOrphan.h"

#include <QList>
#include <QStringList>

#include <optional>

// Staging copies of exports.
namespace Exporter {

// The prefix of every export folder the program names.
inline const QString exportPrefix = QStringLiteral("Dovane-Export_");

// The sorted relative paths of the ".eml" files under `folder`; empty when it cannot be read.
// Symbolic links are never followed.
QStringList listEml(const QString& folder);

// Blocking search of one staging folder (`root` ends with "/") for abandoned export copies:
// entries named "Dovane-Export_..." at least `minAge` seconds old, except `keep` (the paused
// export's copy) and its ".zip" and ".quarantine.noindex" siblings. In name order.
QList<Orphan> orphans(const std::optional<QString>& keep, double minAge, const QString& root);

// The size of an entry: for a folder the sum of the regular files inside it at any depth, for
// anything else its own size. Symbolic links are never followed and count 0.
qint64 entryBytes(const QString& path);

// Whether `path` is an export copy directly inside the staging folder or the legacy one.
bool isStagingCopy(const QString& path);

} // namespace Exporter
