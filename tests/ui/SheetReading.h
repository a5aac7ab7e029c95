#pragma once
// What a reader's message sheet shows, read as the user sees it: the text of its subject and the
// body in sight, a plain text or a loaded web page.
#include "ui/webview/SafeWebSession.h"

#include <QQuickItem>
#include <QQuickTextDocument>
#include <QTextBlock>
#include <QTextDocument>

namespace sheet_reading {

// Whether `item` and every item above it is visible and not transparent.
inline bool inSight(const QQuickItem* item) {
    for (; item; item = item->parentItem())
        if (!item->isVisible() || item->opacity() <= 0) return false;
    return true;
}

inline QQuickItem* named(QQuickItem* from, const char* name) {
    return from->findChild<QQuickItem*>(QString::fromLatin1(name));
}

// The text a text edit shows, as plain text, whatever its format.
inline QString shownText(QQuickItem* edit) {
    auto* document = edit ? edit->property("textDocument").value<QQuickTextDocument*>() : nullptr;
    return document ? document->textDocument()->toPlainText() : QString();
}

// Whether some of the text of a text edit has a background: a search word marked.
inline bool marked(QQuickItem* edit) {
    auto* document = edit ? edit->property("textDocument").value<QQuickTextDocument*>() : nullptr;
    if (!document) return false;
    for (QTextBlock block = document->textDocument()->begin(); block.isValid();
         block = block.next())
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().background().style() != Qt::NoBrush) return true;
    return false;
}

inline QString subject(QQuickItem* sheet) {
    return shownText(named(sheet, "subject"));
}

// The body in sight: "text:" and its text, "page:" and the title of the web page (once loaded,
// else "page:" alone), or "" when no body is in sight.
inline QString body(QQuickItem* sheet) {
    if (QQuickItem* text = named(sheet, "bodyText"); inSight(text))
        return QStringLiteral("text:") + shownText(text).trimmed();
    QQuickItem* html = named(sheet, "htmlBody");
    if (!inSight(html)) return {};
    QObject* web = html->findChild<QObject*>(QStringLiteral("web"));
    auto* session = html->findChild<SafeWebSession*>(QStringLiteral("session"));
    const bool loaded = web && session && session->isDocument(web->property("url").toUrl()) &&
                        session->loaded() && !web->property("loading").toBool();
    return QStringLiteral("page:") + (loaded ? web->property("title").toString() : QString());
}

} // namespace sheet_reading
