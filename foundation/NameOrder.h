#pragma once
#include <QCollatorSortKey>
#include <QString>
#include <QStringView>

// The order a user expects for names in lists, as a file manager shows them: the user's
// locale (English rules under the C locale), letter case ignored, runs of digits compared by
// value.
namespace NameOrder {

// Below zero when `a` comes first, zero when they compare equal, above zero otherwise.
int compare(QStringView a, QStringView b);

// A key that compares as compare() does, for sorting many names.
QCollatorSortKey key(const QString& name);

inline bool less(const QString& a, const QString& b) {
    return compare(a, b) < 0;
}

} // namespace NameOrder
