#pragma once
#include <QHash>
#include <QSet>
#include <QString>

// Where export folders are now: the moves and forgets recorded in export-moves.tsv.
// Every root here is normalised: standardised, trailing "/" removed, exactly one "/" added.
namespace ExportLocations {

struct Table {
    QHash<QString, QString> moves; // old root -> new root
    QSet<QString> forgotten;
};

// Reads export-moves.tsv line by line, up to 20,000 folders; a missing or unreadable file gives
// an empty table.
Table load();

// The present location of an export root, following at most 20 recorded moves.
// An empty root is returned unchanged.
QString current(const QString& root, const Table& table);
QString current(const QString& root);

// True when the present location of the root was forgotten; false for an empty root.
bool isForgotten(const QString& root, const Table& table);
bool isForgotten(const QString& root);

// The path without its trailing "/" characters; a lone "/" stays.
QString trim(const QString& path);

// The standardised path with exactly one trailing "/".
QString normalize(const QString& path);

} // namespace ExportLocations
