#pragma once
#include "foundation/Paths.h"

#include <QList>
#include <QString>

#include <optional>

// One label rule of config.tsv.
struct ConfigRow {
    QString kind; // "D" folder, "Y" folder by year, "F" folder with subfolders, "S" sent by year
    QString fid;
    QString acc;
    QString label; // the folder path as shown, names joined with "/"
    QString value; // the label; for an "S" row the chosen years joined with ","
    bool pending = false;
    qint64 count = 0; // read from digits only: a signed or bad count reads as 0
    QString applied;  // the engine's own note on its last application
    bool enabled = true;

    QString key() const;  // kind "|" acc "|" fid
    QString line() const; // the row as written, without the line break

    bool operator==(const ConfigRow&) const = default;
};

// config.tsv, shared with the engine. Read line by line, written whole.
namespace Config {

// The rows in file order; empty when the file is missing. Nothing when the file is there but
// cannot be read as a table (not a regular file, unreadable, more rows than any table holds, not
// UTF-8): whoever rewrites the table must not start from nothing then, or the stored rules are
// lost. Damaged lines, and lines too long to be a row, are skipped one by one. Other files in the
// same format (the rows of a dry run) are read by path.
std::optional<QList<ConfigRow>> load(const QString& path = Paths::config());

// The rows for showing: as `load`, with an unreadable file giving none.
QList<ConfigRow> read(const QString& path = Paths::config());

// Replaces the file atomically. A failure leaves the previous file as it was and gives false.
bool write(const QList<ConfigRow>& rows);

} // namespace Config
