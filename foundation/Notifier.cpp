/*
 * Sends notifications and sounds either to a text file or to the desktop. logPath() decides this
 * afresh from the environment at each call, and a set file wins over the desktop.
 */
#include "foundation/Notifier.h"

#include "foundation/Files.h"
#include "platform/Notifications.h"

namespace Notifier {

std::optional<QString> logPath() {
    const QString path = qEnvironmentVariable("DOVANE_NOTIFY_LOG");
    if (path.isEmpty()) return std::nullopt;
    return path;
}

bool systemAvailable() {
    return platform::notifications().available();
}

bool worthPosting() {
    return logPath() || !platform::notifications().programInFront();
}

void record(const QString& line) {
    if (const auto path = logPath()) Files::append(*path, (line + u'\n').toUtf8());
}

void post(const QString& id, const QString& title, const QString& body) {
    // Checked before systemAvailable(), so the line is recorded even where desktop notifications
    // cannot be used.
    if (logPath()) {
        record(QStringLiteral("notify\t") + id + u'\t' + title + u'\t' + body);
        return;
    }
    if (!systemAvailable()) return;
    platform::notifications().post(id, title, body);
}

void sound(const QString& name) {
    if (logPath()) {
        record(QStringLiteral("sound\t") + name);
        return;
    }
    if (!systemAvailable()) return;
    platform::notifications().playSound();
}

} // namespace Notifier
