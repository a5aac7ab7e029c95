#include "ui/webview/SafeWebSession.h"

#include "ui/webview/FirstRequestGate.h"
#include "ui/webview/MailDocumentScheme.h"

#include <QUuid>

SafeWebSession::SafeWebSession(QObject* parent)
    // No storage name: off the record, nothing written to disk.
    : QObject(parent), profile_(new QQuickWebEngineProfile(this)) {
    profile_->setHttpCacheType(QQuickWebEngineProfile::MemoryHttpCache);
    profile_->setPersistentCookiesPolicy(QQuickWebEngineProfile::NoPersistentCookies);
    profile_->setSpellCheckEnabled(false);
}

SafeWebSession::~SafeWebSession() {
    // The view may still hold the profile while the item tree goes: it is let go once control
    // returns to the event loop, with the scheme and the gate it owns.
    if (profile_) {
        profile_->setParent(nullptr);
        profile_->deleteLater();
    }
}

QUrl SafeWebSession::open(const QString& html) {
    if (!document_.isEmpty()) return {};
    // An address with no hierarchy: a relative address in the document has nothing to resolve
    // against.
    document_ =
        QUrl(QString::fromLatin1(scheme) + u':' + QUuid::createUuid().toString(QUuid::Id128));
    if (!profile_) return {};
    scheme_ = new MailDocumentScheme(document_, html.toUtf8(), profile_);
    gate_ = new FirstRequestGate(document_, profile_);
    profile_->installUrlSchemeHandler(scheme, scheme_);
    profile_->setUrlRequestInterceptor(gate_);
    return document_;
}

bool SafeWebSession::admitNavigation(const QUrl& url, bool mainFrame) {
    const bool first = !navigated_ && mainFrame && !document_.isEmpty() && url == document_;
    if (first) navigated_ = true;
    return first;
}

int SafeWebSession::refusedRequests() const {
    return gate_ ? gate_->refused() : 0;
}
