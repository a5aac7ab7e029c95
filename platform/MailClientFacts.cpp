/*
 * Reads and writes the mail client's state as tab-separated lines, and caches it for callers that
 * ask often. Reading goes through readWritten, which checks the file and passes its bytes to
 * parse; read puts defaults in place of a missing result. The watch compares the file's stat data
 * with the last look and calls read only when they differ or the file changed too recently.
 */
#include "platform/MailClientFacts.h"

#include "base/BaseFolder.h"
#include "base/RegularFile.h"

#include <QDateTime>
#include <QFile>

#include <sys/stat.h>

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
        // Lines without a tab, such as the empty piece after the final newline, are skipped.
        if (tab < 0) continue;
        const QString key = line.left(tab).trimmed();
        // Only the first tab separates, so later ones stay in the value; trimming also drops the
        // carriage return of a CRLF line. A repeated key overwrites the earlier value.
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

// The stat comes before the read: if the file changes between the two, the stored key is the older
// one and the next look reads again.
MailClientFacts MailClientFactsWatch::now() {
    // File times advance in coarse steps: a file changed within the last second may change
    // again without its times showing it, so it is read again until it has been quiet.
    constexpr qint64 kQuietMs = 1000;
    struct stat st {};
    const QByteArray path = QFile::encodeName(root_ + u'/' + MailClientFacts::fileName());
    // Stays zeroed when stat fails, so a missing file is read once for its defaults and not again
    // until it appears.
    std::array<qint64, 6> key{};
    qint64 changedMs = 0;
    if (::stat(path.constData(), &st) == 0) {
        key = {qint64(st.st_dev), qint64(st.st_ino), qint64(st.st_size),
               st.st_mtim.tv_sec, st.st_ctim.tv_sec, st.st_ctim.tv_nsec};
        changedMs = qint64(st.st_ctim.tv_sec) * 1000 + st.st_ctim.tv_nsec / 1000000;
    }
    // An empty seen_ differs from every key, which forces the read on the first call and after a
    // reset.
    if (seen_ != key) {
        facts_ = MailClientFacts::read(root_);
        seen_ = key;
    }
    // A file changed at 10000 ms and looked at at 10400 ms is only 400 ms old, so the key is
    // dropped and the next call reads again; from 11000 ms on the key is kept. A change time in
    // the future also drops it.
    if (QDateTime::currentMSecsSinceEpoch() - changedMs < kQuietMs) seen_.reset();
    return facts_;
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
    // The last three texts are filled in by one arg call, so a "%5" inside the automation text is
    // not taken for a placeholder.
    const QString text = QStringLiteral("running\t%1\nlaunched\t%2\nnew-client\t%3\n"
                                        "automation\t%4\nlocation\t%5\n")
                             .arg(flagText(running))
                             .arg(launchedAt)
                             .arg(flagText(newClient), oneLine(automation), oneLine(location));
    return text.toUtf8();
}

} // namespace platform
