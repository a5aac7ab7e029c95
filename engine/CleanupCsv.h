#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The one CSV dialect of the free-space files: writers quote every field, readers take any
// mix of quoted and unquoted fields.
namespace Cleanup {

// Parses a whole text into records; a quoted field may span lines (CR LF kept inside it). Blank
// lines give no record; CR LF ends a line like LF outside quotes; a lone CR there is dropped.
QList<QStringList> csvParse(const QString& text);

// One record per physical line (empty lines dropped), so a torn line damages only itself.
QList<QStringList> csvParseLines(const QString& text);

} // namespace Cleanup
