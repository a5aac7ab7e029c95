#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One request to the engine's clean-* modes: the rows go to spec.tsv and the answer rows come
// back from out.tsv, both in a private folder of the user's temporary folder that is removed
// when the exchange ends, whatever the outcome.
namespace CleanExchange {

using Rows = QHash<QString, QStringList>; // key -> fields; a later line with the same key wins

// The rows the engine answered: none when spec.tsv could not be written or the answer does not
// begin with "OK"; no rows when out.tsv is missing or unreadable.
std::optional<Rows> run(const QString& mode, const QList<QStringList>& rows,
                        const QStringList& extra = {});

// The rows of an out.tsv: lines of a key, TAB and at least one field; others are skipped.
Rows parse(const QString& text);

// The exchange folders of the clean-* modes.
inline const QString kCleanPrefix = QStringLiteral("dovane-clean-");

// A new folder "<temporary folder>/<prefix><UUID>/" that only the user can enter; empty when it
// could not be made. Remove it with removeFolder.
QString makePrivateFolder(const QString& prefix);

// True for a folder makePrivateFolder names: directly under the temporary folder, the prefix
// and a UUID, and not a symbolic link.
bool isExchangeFolder(const QString& folder);

// Removes an exchange folder and everything in it (links inside are removed, never followed).
// Any other path is refused and left alone; false then, or when the removal failed.
bool removeFolder(const QString& folder);

// An exchange folder counts as in use while its "lock" file is locked; a folder younger than
// this may be about to be locked.
inline constexpr qint64 kLeftoverAgeSeconds = 600;

// Removes the exchange folders a killed program left in the temporary folder: this user's, named
// as makePrivateFolder names them, not links, unchanged for kLeftoverAgeSeconds and not in use
// by another run of any instance. Returns how many were removed.
int sweepLeftovers();

} // namespace CleanExchange
