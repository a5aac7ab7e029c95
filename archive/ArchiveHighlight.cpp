#include "archive/ArchiveHighlight.h"

#include "archive/SearchFold.h"
#include "mail/RawText.h"

#include <algorithm>
#include <array>
#include <optional>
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

struct Hit {
    qsizetype start;
    qsizetype end;
};

bool asciiAlnum(QChar c) {
    return c.unicode() < 0x80 && c.isLetterOrNumber();
}

// The character references of a piece, in order: "&", perhaps "#", letters and digits, perhaps
// ";". A hit that touches one is not marked, so no reference is split, however long it is.
std::vector<Hit> references(QStringView piece) {
    std::vector<Hit> out;
    for (qsizetype at = piece.indexOf(u'&'); at >= 0; at = piece.indexOf(u'&', at + 1)) {
        qsizetype end = at + 1;
        if (end < piece.size() && piece[end] == u'#') ++end;
        while (end < piece.size() && asciiAlnum(piece[end]))
            ++end;
        if (end < piece.size() && piece[end] == u';') ++end;
        out.push_back({at, end});
        at = end - 1;
    }
    return out;
}

bool touches(const std::vector<Hit>& spans, const Hit& hit) {
    const auto after = std::upper_bound(spans.begin(), spans.end(), hit.start,
                                        [](qsizetype at, const Hit& s) { return at < s.end; });
    return after != spans.end() && after->start < hit.end;
}

// Marks the hits in the pieces of text between tags; the marks are counted over the whole
// document, which gets at most maxMarks.
class PieceMarker {
public:
    explicit PieceMarker(const QStringList& terms) : terms_(foldedTerms(terms)) {}

    void append(QString& out, QStringView piece) {
        if (marks_ >= maxMarks || piece.isEmpty()) {
            out.append(piece);
            return;
        }
        fold_.assign(piece);
        const std::vector<Hit> refs = references(piece);
        hits_.clear();
        for (const QString& term : terms_)
            eachHit(fold_, term, [&](qsizetype start, qsizetype end) {
                if (!touches(refs, {start, end})) hits_.push_back({start, end});
                return true;
            });
        std::stable_sort(hits_.begin(), hits_.end(),
                         [](const Hit& a, const Hit& b) { return a.start < b.start; });
        qsizetype done = 0;
        for (const Hit& h : hits_) {
            if (marks_ >= maxMarks) break;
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

// Elements whose content the view reads as text up to their end tag: a mark there would show as
// markup. The view runs without scripts, so noscript content is markup. (Everything after a
// plaintext start tag is text.)
constexpr std::array<QLatin1StringView, 8> rawTextElements{
    QLatin1StringView("script"),  QLatin1StringView("style"),   QLatin1StringView("textarea"),
    QLatin1StringView("title"),   QLatin1StringView("xmp"),     QLatin1StringView("iframe"),
    QLatin1StringView("noembed"), QLatin1StringView("noframes")};
constexpr QLatin1StringView plaintextElement("plaintext");

// The element name of a start tag ("<p class=x>" gives "p"); empty for any other tag.
QStringView startTagName(QStringView tag) {
    qsizetype end = 1;
    while (end < tag.size() && asciiAlnum(tag[end]))
        ++end;
    return tag.sliced(1, end - 1);
}

// The raw-text element a start tag opens, if any.
std::optional<QLatin1StringView> rawTextElement(QStringView name) {
    const auto found =
        std::find_if(rawTextElements.begin(), rawTextElements.end(), [&](QLatin1StringView e) {
            return name.compare(e, Qt::CaseInsensitive) == 0;
        });
    if (found == rawTextElements.end()) return std::nullopt;
    return *found;
}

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
    qsizetype at = 0;
    // A tag runs from "<" to the next ">".
    for (qsizetype open = html.indexOf(u'<'); open >= 0; open = html.indexOf(u'<', at)) {
        const qsizetype close = html.indexOf(u'>', open + 1);
        if (close < 0) break;
        marker.append(out, QStringView(html).sliced(at, open - at));
        const QStringView tag = QStringView(html).sliced(open, close + 1 - open);
        out.append(tag);
        at = close + 1;
        const QStringView name = startTagName(tag);
        if (name.compare(plaintextElement, Qt::CaseInsensitive) == 0) {
            out.append(QStringView(html).sliced(at));
            return out;
        }
        const std::optional<QLatin1StringView> raw = rawTextElement(name);
        if (!raw) continue;
        const qsizetype end = qsizetype(MailParse::rawTextEnd(
            std::u16string_view(QStringView(html).utf16(), size_t(html.size())), size_t(at),
            std::string_view(raw->data(), size_t(raw->size()))));
        out.append(QStringView(html).sliced(at, end - at));
        at = end;
    }
    marker.append(out, QStringView(html).sliced(at));
    return out;
}
