#include "platform/MailClientFacts.h"

#include "base/BaseFolder.h"
#include "base/RegularFile.h"

#include <QFile>

namespace platform {
namespace {

QString flagText(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Values go into one field of one line: anything that would break the line becomes a space.
QString oneLine(QString value) {
    for (QChar& c : value)
        if (c == u'\t' || c == u'\n' || c == u'\r') c = u' ';
    return value;
}

} // namespace

QString MailClientFacts::defaultRoot() {
    const QString mailbox = qEnvironmentVariable("DOVANE_MAILBOX");
    if (!mailbox.isEmpty()) return mailbox;
    return QFile::decodeName(QByteArray::fromStdString(BaseFolder::path())) +
           QStringLiteral("/Mailbox");
}

MailClientFacts MailClientFacts::parse(const QByteArray& text) {
    MailClientFacts facts;
    for (const QString& line : QString::fromUtf8(text).split(u'\n')) {
        const qsizetype tab = line.indexOf(u'\t');
        if (tab < 0) continue;
        const QString key = line.left(tab).trimmed();
        const QString value = line.mid(tab + 1).trimmed();
        if (key == QLatin1String("running"))
            facts.running = value == QLatin1String("1");
        else if (key == QLatin1String("launched"))
            facts.launchedAt = value.toLongLong();
        else if (key == QLatin1String("new-client"))
            facts.newClient = value == QLatin1String("1");
        else if (key == QLatin1String("automation"))
            facts.automation = value;
        else if (key == QLatin1String("location"))
            facts.location = value;
    }
    return facts;
}

MailClientFacts MailClientFacts::read(const QString& root) {
    return readWritten(root).value_or(MailClientFacts());
}

std::optional<MailClientFacts> MailClientFacts::readWritten(const QString& root) {
    constexpr int64_t kMaxBytes = 64 * 1024;
    const RegularFile::Contents file =
        RegularFile::read(QFile::encodeName(root + u'/' + fileName()).toStdString(), kMaxBytes,
                          RegularFile::Over::refuse);
    if (file.status != RegularFile::Contents::Status::ok || file.bytes.empty()) return std::nullopt;
    return parse(QByteArray::fromStdString(file.bytes));
}

QByteArray MailClientFacts::serialize() const {
    const QString text = QStringLiteral("running\t%1\nlaunched\t%2\nnew-client\t%3\n"
                                        "automation\t%4\nlocation\t%5\n")
                             .arg(flagText(running))
                             .arg(launchedAt)
                             .arg(flagText(newClient), oneLine(automation), oneLine(location));
    return text.toUtf8();
}

} // namespace platform
