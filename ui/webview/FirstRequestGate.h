#pragma once
#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

// Lets exactly one request through: the main frame's load of the document expected last.
// Everything else (images, style sheets, prefetches, refreshes, frames, a second load of the
// document, anything for a document before) is refused before it leaves the engine.
class FirstRequestGate final : public QWebEngineUrlRequestInterceptor {
public:
    explicit FirstRequestGate(QObject* parent);

    // The next document to let through, once; nothing passes before the first.
    void expect(QUrl document);
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;
    int refused() const { return refused_; }

private:
    QUrl document_;
    bool passed_ = false;
    int refused_ = 0;
};
