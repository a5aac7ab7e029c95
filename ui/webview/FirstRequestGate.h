#pragma once
#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

// Lets exactly one request through: the main frame's load of the document. Everything after it
// (images, style sheets, prefetches, refreshes, frames, a second load of the document) is
// refused before it leaves the engine.
class FirstRequestGate final : public QWebEngineUrlRequestInterceptor {
public:
    FirstRequestGate(QUrl document, QObject* parent);

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;
    int refused() const { return refused_; }

private:
    QUrl document_;
    bool passed_ = false;
    int refused_ = 0;
};
