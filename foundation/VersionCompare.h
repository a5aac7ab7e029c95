#pragma once
#include <QList>
#include <QString>

// Dotted version numbers such as "3.4.10".
namespace VersionCompare {

// The whole numbers of a dotted version: empty pieces skipped, only the numeric characters of
// a piece kept; a piece that gives no valid decimal number counts 0.
QList<qint64> parts(const QString& version);

// True when `a` is newer than `than`; missing parts count 0.
bool newer(const QString& a, const QString& than);

} // namespace VersionCompare
