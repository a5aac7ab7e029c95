#pragma once
#include <QObject>
#include <QPointer>
#include <QQuickWebEngineProfile>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class MailDocumentScheme;
class FirstRequestGate;

// What keeps one web view of a mail body to itself: a profile of its own that is off the record
// (cookies, caches and storage in memory only, shared with no other view), the document served
// once through the program's own scheme as UTF-8 HTML (no size limit, no base address), a gate
// that refuses every request after that document, and the rule that only the document's own
// navigation goes ahead. Downloads are cancelled.
class SafeWebSession : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWebEngineProfile* profile READ profile CONSTANT)
public:
    // The scheme the documents are served under; registered before the application starts.
    static constexpr const char* scheme = "dovane-message";

    explicit SafeWebSession(QObject* parent = nullptr);
    ~SafeWebSession() override;

    QQuickWebEngineProfile* profile() const { return profile_; }

    // Takes the document the view shows and gives the address to load it from. Only the first
    // call counts: later ones change nothing and give an empty address.
    Q_INVOKABLE QUrl open(const QString& html);
    // Whether a navigation may go ahead: only the first, of the main frame, to the document.
    Q_INVOKABLE bool admitNavigation(const QUrl& url, bool mainFrame);

    // How many requests the gate refused so far (every request but the document's).
    int refusedRequests() const;

private:
    QPointer<QQuickWebEngineProfile> profile_;
    MailDocumentScheme* scheme_ = nullptr;
    FirstRequestGate* gate_ = nullptr;
    QUrl document_;
    bool navigated_ = false;
};
