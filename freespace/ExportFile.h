#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace Cleanup {

// Where the message files named by MANIFEST.csv, MANIFEST-META.csv or DELETED.csv of one
// export may be read: a name is a relative ".eml" path without empty, "." or ".." parts, tabs,
// line breaks or NUL, and it leads (links followed) to a place inside the export folder.
// Anything else is treated as a missing file and never handed on. Folders are resolved once
// each, so checking every file of a large export stays cheap.
class ExportFiles {
public:
    explicit ExportFiles(const QString& root); // `root` ends with "/"

    // The resolved path of the file, or none when the name breaks the rule, the file is not
    // there, or it lies outside the export.
    std::optional<QByteArray> file(const QString& relative);

private:
    QString root_;
    QByteArray inside_; // the export folder resolved, with a final "/"; empty when missing
    QHash<QString, QByteArray> folders_; // relative folder -> resolved, empty when missing
};

} // namespace Cleanup
