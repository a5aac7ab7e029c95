#include "archive/ArchiveHighlight.h"

#include "archive/SearchFold.h"

#include <algorithm>
#include <vector>

namespace {

using ArchiveHighlight::Mark;
using ArchiveHighlight::maxMarks;

constexpr QLatin1String markOpen("<mark style=\"background:#ffe066;color:#000\">");
constexpr QLatin1String markClose("</mark>");
// The standard yellow at 45 % opacity.
constexpr QLatin1String backgroundOpen("<span style=\"background-color:rgba(255,204,0,0.45)\">");

qsizetype utf8Length(const QString& text) {
    qsizetype bytes = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        bytes += u < 0x80 ? 1 : u < 0x800 ? 2 : QChar::isSurrogate(u) ? 2 : 3;
    }
    return bytes;
}

QStringList foldedTerms(const QStringList& terms) {
    QStringList out;
    for (const QString& term : terms)
        out.append(term.isEmpty() ? QString() : SearchFold::fold(term));
    return out;
}

// Calls `hit(start, end)` in the original text for every hit of `term` (folded) in order; the
// next search starts after the hit. Stops when `hit` answers false.
template <class Hit> void eachHit(const SearchFold& fold, const QString& term, Hit hit) {
    if (term.isEmpty()) return;
    const QString& text = fold.folded();
    for (qsizetype from = 0; from < text.size();) {
        const qsizetype at = text.indexOf(term, from);
        if (at < 0) return;
        from = at + std::max<qsizetype>(term.size(), 1);
        if (const auto range = fold.original(at, at + term.size()))
            if (!hit(range->first, range->second)) return;
    }
}

// Whether a hit at `start` may be marked: not inside a character entity ("&", a name, ";"),
// judged by the 8 characters before it, and not holding an "&" itself.
bool outsideEntities(QStringView piece, qsizetype start, qsizetype end) {
    if (piece.sliced(start, end - start).contains(u'&')) return false;
    for (qsizetype back = 1; back <= std::min<qsizetype>(start, 8); ++back) {
        const QChar c = piece[start - back];
        if (c == u'&') return false;
        if (c == u' ' || c == u'\n' || c == u';') return true;
    }
    return true;
}

struct Hit {
    qsizetype start;
    qsizetype end;
};

// Marks the hits in one piece of text between two tags; `marks` counts over the whole call.
class PieceMarker {
public:
    explicit PieceMarker(const QStringList& terms) : terms_(foldedTerms(terms)) {}

    void append(QString& out, QStringView piece) {
        if (marks_ >= maxMarks || piece.isEmpty()) {
            out.append(piece);
            return;
        }
        fold_.assign(piece);
        hits_.clear();
        for (const QString& term : terms_)
            eachHit(fold_, term, [&](qsizetype start, qsizetype end) {
                if (outsideEntities(piece, start, end)) hits_.push_back({start, end});
                return true;
            });
        std::stable_sort(hits_.begin(), hits_.end(),
                         [](const Hit& a, const Hit& b) { return a.start < b.start; });
        qsizetype done = 0;
        for (const Hit& h : hits_) {
            if (h.start < done) continue; // starts inside the previous mark
            out.append(piece.sliced(done, h.start - done));
            out.append(markOpen);
            out.append(piece.sliced(h.start, h.end - h.start));
            out.append(markClose);
            ++marks_;
            done = h.end;
        }
        out.append(piece.sliced(done));
    }

private:
    QStringList terms_;
    SearchFold fold_;
    std::vector<Hit> hits_;
    int marks_ = 0;
};

} // namespace

namespace ArchiveHighlight {

QString Marked::styled() const {
    // The union of the hits, as sorted disjoint ranges.
    QList<Mark> sorted = marks;
    std::sort(sorted.begin(), sorted.end(),
              [](const Mark& a, const Mark& b) { return a.start < b.start; });
    QString out = QStringLiteral("<span style=\"white-space:pre-wrap\">");
    qsizetype done = 0;
    for (qsizetype i = 0; i < sorted.size();) {
        const qsizetype start = std::max(sorted[i].start, done);
        qsizetype end = sorted[i].start + sorted[i].length;
        for (++i; i < sorted.size() && sorted[i].start <= end; ++i)
            end = std::max(end, sorted[i].start + sorted[i].length);
        if (end <= start) continue;
        out += text.mid(done, start - done).toHtmlEscaped();
        out += backgroundOpen + text.mid(start, end - start).toHtmlEscaped() +
               QStringLiteral("</span>");
        done = end;
    }
    out += text.mid(done).toHtmlEscaped() + QStringLiteral("</span>");
    return out;
}

} // namespace ArchiveHighlight

ArchiveHighlight::Marked archiveHighlight(const QString& text, const QStringList& terms) {
    ArchiveHighlight::Marked out{text, {}};
    if (terms.isEmpty() || utf8Length(text) >= ArchiveHighlight::maxPlainBytes) return out;
    const SearchFold fold(text);
    for (const QString& term : foldedTerms(terms)) {
        eachHit(fold, term, [&](qsizetype start, qsizetype end) {
            out.marks.append({start, end - start});
            return out.marks.size() < maxMarks;
        });
        if (out.marks.size() >= maxMarks) break;
    }
    return out;
}

QString archiveHighlightHTML(const QString& html, const QStringList& terms) {
    if (terms.isEmpty() || utf8Length(html) >= ArchiveHighlight::maxHtmlBytes) return html;
    PieceMarker marker(terms);
    QString out;
    out.reserve(html.size() + html.size() / 16);
    bool insideStyle = false;
    qsizetype at = 0;
    // A tag runs from "<" to the next ">".
    for (qsizetype open = html.indexOf(u'<'); open >= 0; open = html.indexOf(u'<', at)) {
        const qsizetype close = html.indexOf(u'>', open + 1);
        if (close < 0) break;
        const QStringView before = QStringView(html).sliced(at, open - at);
        if (insideStyle)
            out.append(before);
        else
            marker.append(out, before);
        const QStringView tag = QStringView(html).sliced(open, close + 1 - open);
        out.append(tag);
        if (tag.startsWith(u"<style", Qt::CaseInsensitive))
            insideStyle = true;
        else if (tag.startsWith(u"</style", Qt::CaseInsensitive))
            insideStyle = false;
        at = close + 1;
    }
    const QStringView rest = QStringView(html).sliced(at);
    if (insideStyle)
        out.append(rest);
    else
        marker.append(out, rest);
    return out;
}
