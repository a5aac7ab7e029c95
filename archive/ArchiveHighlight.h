#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The search words marked in a row's texts, the reader's plain body and its HTML body. A term
// finds its letters whatever their case and accents; the hits of one term never overlap. Each
// call marks at most maxMarks hits.
namespace ArchiveHighlight {

inline constexpr int maxMarks = 800;
// Longer texts are shown unmarked (UTF-8 bytes).
inline constexpr qsizetype maxPlainBytes = 600'000;
inline constexpr qsizetype maxHtmlBytes = 1'500'000;

// One hit in the displayed text, in UTF-16 units.
struct Mark {
    qsizetype start = 0;
    qsizetype length = 0;
    bool operator==(const Mark&) const = default;
};

// A plain text with its hits in the order found (term by term); hits of different terms may
// overlap, and the marked area is their union.
struct Marked {
    QString text;
    QList<Mark> marks;
    bool operator==(const Marked&) const = default;

    // For a text view that takes styled text: the text escaped, its line breaks kept, the
    // marked area on a yellow background. Nothing of the text itself can become markup.
    QString styled() const;
};

} // namespace ArchiveHighlight

// The hits of `terms` in a plain text.
ArchiveHighlight::Marked archiveHighlight(const QString& text, const QStringList& terms);

// A sanitised HTML body with each hit in the text between tags wrapped in a mark element. Tags,
// the content of the elements a browser reads as text (style, title, textarea and their kind)
// and character references are never marked or split; nothing else of the HTML changes.
QString archiveHighlightHTML(const QString& html, const QStringList& terms);
