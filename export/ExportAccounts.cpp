/*
 * Gets an export's account names from one of two sources: split() parses a stored text and keeps
 * its order, while fromDisk() lists the account folders and sorts them with finderLess().
 */
#include "export/ExportAccounts.h"

#include <QDir>

#include <algorithm>

namespace ExportAccounts {
namespace {

// Strips only spaces and TABs, unlike QString::trimmed(), which removes other white space too. A
// piece of nothing but blanks ends with `from` equal to `to` and comes back empty, so split()
// drops it.
QString trimmed(const QString& piece) {
    qsizetype from = 0;
    qsizetype to = piece.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (from < to && blank(piece[from]))
        ++from;
    while (to > from && blank(piece[to - 1]))
        --to;
    return piece.mid(from, to - from);
}

// The file manager's order: case-insensitive, runs of digits compared by their value.
bool finderLess(const QString& a, const QString& b) {
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ei = i;
            qsizetype ej = j;
            while (ei < a.size() && a[ei].isDigit())
                ++ei;
            while (ej < b.size() && b[ej].isDigit())
                ++ej;
            QStringView x = QStringView(a).mid(i, ei - i);
            QStringView y = QStringView(b).mid(j, ej - j);
            // Leading zeros go, but one digit always stays, so "000" compares as "0".
            while (x.size() > 1 && x.front() == u'0')
                x = x.mid(1);
            while (y.size() > 1 && y.front() == u'0')
                y = y.mid(1);
            // Without leading zeros the longer run is the larger number, so no conversion is
            // needed and long runs cannot overflow: "Box 9" comes before "Box 10" because 1 digit
            // is fewer than 2.
            if (x.size() != y.size()) return x.size() < y.size();
            if (const int c = x.compare(y)) return c < 0;
            i = ei;
            j = ej;
            continue;
        }
        const int c =
            QString::localeAwareCompare(QString(a[i]).toCaseFolded(), QString(b[j]).toCaseFolded());
        if (c != 0) return c < 0;
        ++i;
        ++j;
    }
    // One name has run out, so the one with less left comes first: "Mail" before "Mail 2".
    if (a.size() - i != b.size() - j) return a.size() - i < b.size() - j;
    // Names equal so far, such as "A" and "a" or "007" and "7", still need a fixed order; plain
    // text order puts "007" first.
    return a < b;
}

} // namespace

QStringList split(const QString& text) {
    QStringList names;
    // The separator is comma plus space, so "A,B" stays one name, while "A, , B" gives "A" and
    // "B".
    for (const QString& piece : text.split(QStringLiteral(", "))) {
        const QString name = trimmed(piece);
        if (!name.isEmpty()) names.append(name);
    }
    return names;
}

QStringList fromDisk(const QString& root) {
    QStringList names = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    names.removeIf([](const QString& name) { return name.startsWith(u'.'); });
    std::sort(names.begin(), names.end(), finderLess);
    return names;
}

} // namespace ExportAccounts
