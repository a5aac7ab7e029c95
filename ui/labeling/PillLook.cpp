/*
 * Derives a pill's look from its text and state: cut() shortens the text and rolesFor() picks the
 * colour roles. A real change of either input emits the one shared signal, after which the getters
 * compute again.
 */
#include "ui/labeling/PillLook.h"

#include <QTextBoundaryFinder>

void PillLook::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    emit lookChanged();
}

void PillLook::setState(const QString& state) {
    if (state == state_) return;
    state_ = state;
    emit lookChanged();
}

QString PillLook::cut(const QString& text) {
    constexpr int kMost = 26;
    // Walking graphemes instead of QChars keeps an emoji or a combined accent in one piece at the
    // cut.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    qsizetype end25 = 0;
    while (graphemes.toNextBoundary() != -1) {
        ++count;
        // The cut point is noted at 25 but used only when a 27th character turns up: 26 stay
        // whole, 27 become 25 and "…".
        if (count == kMost - 1) end25 = graphemes.position();
        if (count > kMost) return text.left(end25) + u'…';
    }
    return text;
}

PillLook::Roles PillLook::rolesFor(const QString& state) {
    if (state == QLatin1String("explicit"))
        return {QStringLiteral("pill.bg"), QStringLiteral("pill.fg"), QStringLiteral("pill.bg")};
    if (state == QLatin1String("inherited"))
        return {QStringLiteral("bg"), QStringLiteral("pill.fg"), QStringLiteral("pill.bd")};
    if (state == QLatin1String("fixed"))
        return {QStringLiteral("soft"), QStringLiteral("mute"), QStringLiteral("soft")};
    return {QStringLiteral("bg"), QStringLiteral("mute"), QStringLiteral("dash"), true};
}
