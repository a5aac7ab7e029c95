#pragma once
#include <QString>
#include <QStringList>

// Rules for the TAB-separated tables the program shares with the engine.
namespace Tables {

// TAB, CR, LF, VT, FF, U+0085, U+2028 and U+2029 become a space, so a value can never
// split a field or forge a line.
QString cleanField(const QString& value);

// One table line: each field cleaned, TAB between them, a line feed at the end.
QString row(const QStringList& fields);

// True when the value holds none of the characters cleanField replaces.
bool isClean(const QString& value);

} // namespace Tables
