#pragma once
#include "export/ExportInfo.h"

#include <QString>
#include <QStringList>

// The export folders the user added by hand: added-exports.tsv, one row per addition (the root
// with a final "/", TAB, the stamp of the addition). Only the first field is read back.
namespace AddedExports {

struct Result {
    enum class Kind { added, already, notExport, notRecorded };
    Kind kind = Kind::notExport;
    QString root; // with a final "/"; only for added

    bool operator==(const Result&) const = default;
};

// The added folders at their present locations, forgotten and repeated ones left out, in file
// order, of the first 10,000 distinct rows. Empty when the file is missing or unreadable. Read
// line by line: memory follows the distinct rows, never the file.
QStringList roots();

// Registers a folder. notExport when it holds no MANIFEST.csv, or when its path holds a TAB or
// a line break (the row would split); already when it is one of `knownRoots` (compared with a
// final "/") or already added; notRecorded when added-exports.tsv could not be written.
Result add(const QString& root, const QStringList& knownRoots);

// Registers folders the program knew as exports, so that they are found without the history that
// named them, also while they are not there (a disk not connected). Folders already added and
// paths whose row would split are left out. False when added-exports.tsv could not be written.
bool keep(const QStringList& roots);

// "yyyy-MM-dd HH:mm": the stamp in the folder's name ("2024-05-02_1015"), else the manifest's
// modification time, else now.
QString date(const QString& root);

// The record of an added folder: its date, manifest rows, the name of the folder holding it.
ExportInfo info(const QString& root);

} // namespace AddedExports
