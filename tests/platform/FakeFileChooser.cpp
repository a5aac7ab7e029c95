/*
 * Both portal slots end in answer(), which keeps the options, pauses, then either refuses or sends
 * the chosen file's URL and returns the request's path.
 */
#include "tests/platform/FakeFileChooser.h"

#include <QUrl>

QDBusObjectPath FakeFileChooser::answer(const QVariantMap& options) {
    lastOptions = options;
    QThread::msleep(500);
    if (chosen.isEmpty()) {
        sendErrorReply(QDBusError::AccessDenied, QStringLiteral("refused"));
        return {};
    }
    // The request path carries the caller's bus name in path form: ":1.42" becomes "1_42",
    // followed by its token.
    QString sender = message().service().mid(1);
    sender.replace(u'.', u'_');
    const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender +
                         u'/' + options.value(QStringLiteral("handle_token")).toString();
    QDBusMessage response = QDBusMessage::createSignal(
        path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
    response << 0u
             << QVariantMap{
                    {QStringLiteral("uris"), QStringList{QUrl::fromLocalFile(chosen).toString()}}};
    connection().send(response);
    return QDBusObjectPath(path);
}
