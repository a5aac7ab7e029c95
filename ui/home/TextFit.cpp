/*
 * Shortens a text in its middle by trial: a binary search proposes how many characters to keep,
 * each candidate is cut and laid out with QTextLayout, and its line count steers the next step.
 */
#include "ui/home/TextFit.h"

#include <QTextLayout>

namespace {

// Whole characters only: a cut never splits a surrogate pair.
qsizetype headEnd(const QString& text, qsizetype n) {
    return n > 0 && n < text.size() && text.at(n).isLowSurrogate() ? n - 1 : n;
}

qsizetype tailStart(const QString& text, qsizetype n) {
    qsizetype at = text.size() - n;
    return at > 0 && at < text.size() && text.at(at).isLowSurrogate() ? at + 1 : at;
}

QString cut(const QString& text, qsizetype kept) {
    // The head gets the odd character: 5 kept means 3 at the start and 2 at the end.
    const qsizetype head = headEnd(text, (kept + 1) / 2);
    return text.left(head) + QStringLiteral("…") + text.mid(tailStart(text, kept / 2));
}

} // namespace

int TextFit::lineCount(const QString& text, const QFont& font, qreal width) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int count = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ++count;
    }
    layout.endLayout();
    return count;
}

QString TextFit::middle(const QString& text, const QFont& font, qreal width, int lines) {
    if (width <= 0 || lines < 1 || lineCount(text, font, width) <= lines) return text;
    // The most characters kept around the ellipsis that still fit.
    qsizetype low = 0, high = text.size() - 1;
    while (low < high) {
        // Rounded up so that low = mid moves on; with low 3 and high 4, rounding down would try 3
        // for ever.
        const qsizetype mid = (low + high + 1) / 2;
        if (lineCount(cut(text, mid), font, width) <= lines)
            low = mid;
        else
            high = mid - 1;
    }
    // When not even one character fits beside it, low stays 0 and the ellipsis stands alone.
    return cut(text, low);
}
