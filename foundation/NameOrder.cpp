#include "foundation/NameOrder.h"

#include <QCollator>
#include <QLocale>

namespace NameOrder {
namespace {

const QCollator& collator() {
    // A collator is costly to make and not safe to share between threads: one per thread.
    thread_local const QCollator collator = [] {
        // A C or POSIX locale would compare code points, ignoring case and number rules.
        const QLocale system = QLocale::system();
        QCollator c(system.language() == QLocale::C
                        ? QLocale(QLocale::English, QLocale::UnitedStates)
                        : system);
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(true);
        return c;
    }();
    return collator;
}

} // namespace

int compare(QStringView a, QStringView b) {
    return collator().compare(a, b);
}

QCollatorSortKey key(const QString& name) {
    return collator().sortKey(name);
}

} // namespace NameOrder
