/*
 * Formats progress lines: 42 with "A / B" becomes "42%  A › B".
 */
#include "ui/progress/ProgressTexts.h"

QString ProgressTexts::place(const QString& label) {
    QString out = label;
    return out.replace(QStringLiteral(" / "), QStringLiteral(" \u203A "));
}

QString ProgressTexts::barLine(int percent, const QString& label) {
    return QString::number(percent) + QStringLiteral("%  ") + place(label);
}
