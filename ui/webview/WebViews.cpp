#include "ui/webview/WebViews.h"

#include "platform/WebSandbox.h"
#include "ui/webview/SafeWebSession.h"

#include <QWebEngineUrlScheme>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

namespace Ui {

void prepareWebViews() {
    QWebEngineUrlScheme scheme(SafeWebSession::scheme);
    // No host and no path hierarchy, local, and an origin of its own per document: nothing of
    // another document or site is reachable from it.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme |
                    QWebEngineUrlScheme::NoAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
    QtWebEngineQuick::initialize();
}

bool webViewsAvailable() {
    return platform::webViewsCanRun();
}

} // namespace Ui
