#include "platform/OpenPanel.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QUrl>
#include <QUuid>
#include <QVariantMap>

namespace platform {
namespace {

const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");

// Waits for the portal's answer to one request, hands it on, then deletes itself.
class PortalRequest final : public QObject {
    Q_OBJECT
public:
    explicit PortalRequest(OpenPanel::Done done) : done_(std::move(done)) {}

public slots:
    void response(uint code, const QVariantMap& results) {
        std::optional<QString> folder;
        const QStringList uris = results.value(QStringLiteral("uris")).toStringList();
        if (code == 0 && !uris.isEmpty()) {
            const QUrl url(uris.first());
            if (url.isLocalFile()) folder = url.toLocalFile();
        }
        done_(folder);
        deleteLater();
    }

private:
    OpenPanel::Done done_;
};

} // namespace

void PortalOpenPanel::chooseFolder(const QString& message, Done done) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        done(std::nullopt);
        return;
    }
    // The answer comes on a request object whose path the token fixes, so the subscription can
    // exist before the request is made.
    const QString token = QStringLiteral("dovane") + QUuid::createUuid().toString(QUuid::Id128);
    QString sender = bus.baseService().mid(1);
    sender.replace(u'.', u'_');
    const QString path =
        QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + u'/' + token;
    auto* request = new PortalRequest(std::move(done));
    bus.connect(kPortal, path, QStringLiteral("org.freedesktop.portal.Request"),
                QStringLiteral("Response"), request, SLOT(response(uint, QVariantMap)));

    QDBusMessage call = QDBusMessage::createMethodCall(
        kPortal, QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.FileChooser"), QStringLiteral("OpenFile"));
    const QVariantMap options{{QStringLiteral("handle_token"), token},
                              {QStringLiteral("directory"), true},
                              {QStringLiteral("multiple"), false},
                              {QStringLiteral("modal"), true}};
    call << QString() << message << options;
    // Asked without waiting: the portal may take long to answer, and the main thread never
    // blocks on the bus. A refused request ends as a cancelled one.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), request);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, request, [request, watcher] {
        if (watcher->isError()) request->response(1, {});
    });
}

} // namespace platform

#include "OpenPanel.moc"
