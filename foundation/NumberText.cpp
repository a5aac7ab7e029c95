/*
 * Formats whole numbers for display by the rules of the system locale.
 */
#include "foundation/NumberText.h"

#include <QLocale>

namespace NumberText {

QString local(qint64 n) {
    const QString text = QLocale::system().toString(n);
    return text.isEmpty() ? QString::number(n) : text;
}

} // namespace NumberText
