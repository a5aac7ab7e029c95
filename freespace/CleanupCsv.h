#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The one CSV dialect of the free-space files: writers quote every field, readers take any mix
// of quoted and unquoted fields.
namespace Cleanup {

// Every field quoted, inner quotes doubled, joined by commas; no line end.
QString csvLine(const QStringList& fields);
// Every record of a whole text; quoted fields may span lines, blank lines give no record.
QList<QStringList> csvParse(const QString& text);
// One record per physical line, so a torn line damages only itself.
QList<QStringList> csvParseLines(const QString& text);

} // namespace Cleanup
