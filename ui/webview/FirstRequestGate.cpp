#include "ui/webview/FirstRequestGate.h"

FirstRequestGate::FirstRequestGate(QUrl document, QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent), document_(std::move(document)) {}

void FirstRequestGate::interceptRequest(QWebEngineUrlRequestInfo& info) {
    // Called on the main thread.
    const bool first = !passed_ && info.requestUrl() == document_ &&
                       info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame;
    if (first) {
        passed_ = true;
        return;
    }
    ++refused_;
    info.block(true);
}
