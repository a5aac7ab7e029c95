/*
 * Admits a request only if it is the main-frame load of the expected document and none has passed
 * since expect(); others are blocked and counted.
 */
#include "ui/webview/FirstRequestGate.h"

FirstRequestGate::FirstRequestGate(QObject* parent) : QWebEngineUrlRequestInterceptor(parent) {}

void FirstRequestGate::expect(QUrl document) {
    document_ = std::move(document);
    // Rearms the gate, while the refusal count carries on across documents.
    passed_ = false;
}

void FirstRequestGate::interceptRequest(QWebEngineUrlRequestInfo& info) {
    // Called on the main thread.
    const bool first = !passed_ && !document_.isEmpty() && info.requestUrl() == document_ &&
                       info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame;
    if (first) {
        passed_ = true;
        return;
    }
    ++refused_;
    info.block(true);
}
