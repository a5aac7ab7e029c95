#pragma once
#include <QObject>
#include <QPointer>
#include <QQuickWebEngineProfile>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class MailDocumentScheme;
class FirstRequestGate;

// What keeps one web view of mail bodies to itself: a profile of its own that is off the record
// (cookies, caches and storage in memory only, shared with no other view), each document served
// once through the program's own scheme as UTF-8 HTML (no size limit, no base address) under an
// address of its own, a gate that refuses every request but the load of the document given
// last, and the rule that only that load goes ahead. Downloads are cancelled.
class SafeWebSession : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWebEngineProfile* profile READ profile CONSTANT)
    // Whether the document given last has loaded; false from each new document until then.
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
public:
    // The scheme the documents are served under; registered before the application starts.
    static constexpr const char* scheme = "dovane-message";

    explicit SafeWebSession(QObject* parent = nullptr);
    ~SafeWebSession() override;

    QQuickWebEngineProfile* profile() const { return profile_; }
    bool loaded() const { return loaded_; }

    // Takes the document the view shows next and gives the new address to load it from; the
    // document before is served no more. Empty when the profile is gone.
    Q_INVOKABLE QUrl open(const QString& html);
    // Whether a navigation may go ahead: only the first, of the main frame, to the document
    // given last.
    Q_INVOKABLE bool admitNavigation(const QUrl& url, bool mainFrame);
    // Whether `url` is the address of the document given last.
    Q_INVOKABLE bool isDocument(const QUrl& url) const;
    // The view ended a load of `url`: the document given last is loaded; a load of one replaced
    // changes nothing.
    Q_INVOKABLE void noteLoaded(const QUrl& url);
    // Whether the view is at `url` in place of any document of this session: a page of the
    // engine's own. The address of a replaced document comes from a late event of that document,
    // not from leaving.
    Q_INVOKABLE bool isElsewhere(const QUrl& url) const;
    // Whether `url` is the address of a document given before the last.
    Q_INVOKABLE bool isReplaced(const QUrl& url) const;
    // For a view that left the document given last, `html`: the engine puts a blank page of its
    // own in place of it for an address it refuses to go to, without asking the view. The
    // document is taken again as the mail parser cleans it (so nothing in it can make the view
    // leave again), off the main thread, and `reopened` gives its address; once per document.
    Q_INVOKABLE void reopen(const QString& html);

    // How many requests the gate refused so far (every request but the document's).
    int refusedRequests() const;

signals:
    void reopened(const QUrl& address);
    void loadedChanged();

private:
    void setLoaded(bool loaded);

    QPointer<QQuickWebEngineProfile> profile_;
    MailDocumentScheme* scheme_ = nullptr;
    FirstRequestGate* gate_ = nullptr;
    QUrl document_;
    bool navigated_ = false;
    bool reopening_ = false; // the document given last is being or was taken again
    bool loaded_ = false;
};
