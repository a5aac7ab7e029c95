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

    // The answer's receiver, taken away so that nothing else answers.
    OpenPanel::Done take() {
        OpenPanel::Done done = std::move(done_);
        done_ = nullptr;
        deleteLater();
        return done;
    }

public slots:
    void response(uint code, const QVariantMap& results) {
        if (!done_) return;
        std::optional<QString> folder;
        const QStringList uris = results.value(QStringLiteral("uris")).toStringList();
        if (code == 0 && !uris.isEmpty()) {
            const QUrl url(uris.first());
            if (url.isLocalFile()) folder = url.toLocalFile();
        }
        take()(folder);
    }

private:
    OpenPanel::Done done_;
};

} // namespace

void PortalOpenPanel::choose(const Request& request, Done done) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        fallback_.choose(request, std::move(done));
        return;
    }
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
        QStringLiteral("org.freedesktop.portal.FileChooser"), QStringLiteral("OpenFile"));
    QVariantMap options{{QStringLiteral("handle_token"), token},
                        {QStringLiteral("directory"), true},
                        {QStringLiteral("multiple"), false},
                        {QStringLiteral("modal"), true}};
    if (!request.prompt.isEmpty()) options.insert(QStringLiteral("accept_label"), request.prompt);
    call << QString() << request.message << options;
    // Never waits on the bus. A refused call means no portal: Qt's own dialog asks instead.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), pending);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, pending,
                     [this, request, pending](QDBusPendingCallWatcher* w) {
                         w->deleteLater();
                         if (!w->isError()) return;
                         if (OpenPanel::Done done = pending->take())
                             fallback_.choose(request, std::move(done));
                     });
}

} // namespace platform

#include "OpenPanel.moc"
