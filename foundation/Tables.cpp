/*
 * Builds table lines in which only row() places TABs and line feeds, because breaksTable() decides
 * for both cleanField() and isClean() which characters are unsafe in a value.
 */
#include "foundation/Tables.h"

namespace Tables {
namespace {

bool breaksTable(QChar c) {
    switch (c.unicode()) {
    case u'\t':
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case 0x0085:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

} // namespace

QString cleanField(const QString& value) {
    QString out = value;
    for (QChar& c : out)
        if (breaksTable(c)) c = u' ';
    return out;
}

QString row(const QStringList& fields) {
    QStringList clean;
    clean.reserve(fields.size());
    for (const QString& f : fields)
        clean.append(cleanField(f));
    // The fields "a TAB b" and "c" become "a b", TAB, "c"; an empty list gives a bare line feed.
    return clean.join(u'\t') + u'\n';
}

bool isClean(const QString& value) {
    return std::none_of(value.begin(), value.end(), breaksTable);
}

} // namespace Tables
