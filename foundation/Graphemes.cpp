/*
 * Steps a Qt boundary finder over n grapheme ends and cuts the text where it stops.
 */
#include "foundation/Graphemes.h"

#include <QTextBoundaryFinder>

namespace Graphemes {

QString first(const QString& text, int n) {
    QTextBoundaryFinder cuts(QTextBoundaryFinder::Grapheme, text);
    for (int i = 0; i < n; ++i)
        if (cuts.toNextBoundary() < 0) return text;
    return text.left(cuts.position());
}

} // namespace Graphemes
