#include "ui/webview/SafeWebSession.h"

#include "mail/MailParse.h"
#include "platform/OffMain.h"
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
    if (!profile_) return {};
    if (!scheme_) {
        scheme_ = new MailDocumentScheme(profile_);
        gate_ = new FirstRequestGate(profile_);
        profile_->installUrlSchemeHandler(scheme, scheme_);
        profile_->setUrlRequestInterceptor(gate_);
    }
    // An address with no hierarchy: a relative address in the document has nothing to resolve
    // against. A new one for each document: a late request for the one before finds nothing.
    document_ =
        QUrl(QString::fromLatin1(scheme) + u':' + QUuid::createUuid().toString(QUuid::Id128));
    navigated_ = false;
    reopening_ = false;
    scheme_->serve(document_, html.toUtf8());
    gate_->expect(document_);
    setLoaded(false);
    return document_;
}

bool SafeWebSession::admitNavigation(const QUrl& url, bool mainFrame) {
    const bool first = !navigated_ && mainFrame && !document_.isEmpty() && url == document_;
    if (first) navigated_ = true;
    return first;
}

bool SafeWebSession::isDocument(const QUrl& url) const {
    return !document_.isEmpty() && url == document_;
}

void SafeWebSession::noteLoaded(const QUrl& url) {
    if (isDocument(url)) setLoaded(true);
}

bool SafeWebSession::isElsewhere(const QUrl& url) const {
    return !url.isEmpty() && url.scheme() != QLatin1String(scheme);
}

bool SafeWebSession::isReplaced(const QUrl& url) const {
    return url.scheme() == QLatin1String(scheme) && !isDocument(url);
}

void SafeWebSession::reopen(const QString& html) {
    if (reopening_ || html.isEmpty() || document_.isEmpty()) return;
    reopening_ = true;
    const QUrl left = document_;
    platform::offMain(
        this, [html] { return QString::fromStdString(MailParse::safeHTML(html.toStdString())); },
        [this, left](const QString& cleaned) {
            if (document_ != left) return; // another document came meanwhile
            const QUrl address = open(cleaned);
            reopening_ = true;
            emit reopened(address);
        });
}

void SafeWebSession::setLoaded(bool loaded) {
    if (loaded == loaded_) return;
    loaded_ = loaded;
    emit loadedChanged();
}

int SafeWebSession::refusedRequests() const {
    return gate_ ? gate_->refused() : 0;
}
