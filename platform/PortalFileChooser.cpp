#include "platform/PortalFileChooser.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QStringList>
#include <QUrl>
#include <QUuid>

namespace platform {
namespace {

const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");

// Waits for the portal's answer to one request, hands it on, then deletes itself.
class PortalRequest final : public QObject {
    Q_OBJECT
public:
    explicit PortalRequest(ChosenPath done) : done_(std::move(done)) {}

    // The answer's receiver, taken away so that nothing else answers.
    ChosenPath take() {
        ChosenPath done = std::move(done_);
        done_ = nullptr;
        deleteLater();
        return done;
    }

public slots:
    void response(uint code, const QVariantMap& results) {
        if (!done_) return;
        std::optional<QString> chosen;
        const QStringList uris = results.value(QStringLiteral("uris")).toStringList();
        if (code == 0 && !uris.isEmpty()) {
            const QUrl url(uris.first());
            if (url.isLocalFile()) chosen = url.toLocalFile();
        }
        take()(chosen);
    }

private:
    ChosenPath done_;
};

} // namespace

bool askPortalFileChooser(const QString& method, const QString& title, QVariantMap options,
                          ChosenPath done, std::function<void(ChosenPath)> noPortal) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    // The answer comes on a request object whose path the token fixes, so the subscription can
    // exist before the request is made.
    const QString token = QStringLiteral("dovane") + QUuid::createUuid().toString(QUuid::Id128);
    QString sender = bus.baseService().mid(1);
    sender.replace(u'.', u'_');
    const QString path =
        QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + u'/' + token;
    auto* pending = new PortalRequest(std::move(done));
    bus.connect(kPortal, path, QStringLiteral("org.freedesktop.portal.Request"),
                QStringLiteral("Response"), pending, SLOT(response(uint, QVariantMap)));

    QDBusMessage call = QDBusMessage::createMethodCall(
        kPortal, QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.FileChooser"), method);
    options.insert(QStringLiteral("handle_token"), token);
    call << QString() << title << options;
    // Never waits on the bus. A refused call means no portal: the caller asks another way.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), pending);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, pending,
                     [noPortal = std::move(noPortal), pending](QDBusPendingCallWatcher* w) {
                         w->deleteLater();
                         if (!w->isError()) return;
                         if (ChosenPath done = pending->take()) noPortal(std::move(done));
                     });
    return true;
}

} // namespace platform

#include "PortalFileChooser.moc"
