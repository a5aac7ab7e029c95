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

// A new folder "<temporary folder>/<prefix><UUID>/" that only the user can enter; empty when it
// could not be made. Remove it with removeFolder.
QString makePrivateFolder(const QString& prefix);
void removeFolder(const QString& folder);

} // namespace CleanExchange
