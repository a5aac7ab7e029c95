#include "foundation/Files.h"
#include "foundation/TableReading.h"
#include "foundation/Tables.h"
#include "platform/MailClientFacts.h"
#include "standin/ClientGate.h"
#include "standin/ExportModes.h"
#include "standin/ExportScope.h"
#include "standin/Faults.h"
#include "standin/MailboxRoot.h"
#include "standin/MessageHeaders.h"
#include "standin/ProgressFile.h"
#include "standin/StagedMessage.h"
#include "standin/Staging.h"

#include <QDateTime>
#include <QFile>

#include <algorithm>

#include <unistd.h>

namespace {

const QString kOther = QStringLiteral("ERR\tother");
// Enough of a message to hold its header block.
constexpr qsizetype kHeadBytes = 256 * 1024;
// Refused saves in a row after which the engine stops asking.
constexpr int kRefusalsToStop = 3;
const QStringList kDamages{QStringLiteral("empty"), QStringLiteral("no-header-end"),
                           QStringLiteral("nul-tail"), QStringLiteral("multipart-open"),
                           QStringLiteral("base64-tail")};

// The counts of the "OK" answer, in its order.
struct Outcome {
    qint64 saved = 0; // in staging at the end, earlier runs' messages included
    qint64 errors = 0;
    qint64 partial = 0;
    qint64 scope = 0;
    qint64 abortCode = 0;
    bool paused = false;
    qint64 saves = 0;
    bool blocked = false;
    QString method;
    bool clientClosed = false;

    QString answer() const {
        return QStringLiteral("OK\t%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8\t%9\t%10")
            .arg(saved)
            .arg(errors)
            .arg(partial)
            .arg(scope)
            .arg(abortCode)
            .arg(paused ? 1 : 0)
            .arg(saves)
            .arg(blocked ? 1 : 0)
            .arg(method)
            .arg(clientClosed ? 1 : 0);
    }
};

bool clientRuns() {
    return platform::MailClientFacts::read(mailboxRoot()).running;
}

// The user quitting the mail client, as the program's watch will see it. False when the
// facts could not be written.
bool quitClient() {
    platform::MailClientFacts facts = platform::MailClientFacts::read(mailboxRoot());
    facts.running = false;
    return Files::writeAtomic(mailboxRoot() + facts.fileName(), facts.serialize());
}

// A number no other save of any run gives a boundary.
qint64 saveSerial(qint64 save) {
    return qint64(::getpid()) * 100000 + save;
}

// The ".dovane-meta.tsv" fields of a message after its folder and id.
QStringList metaFields(const Mailbox& box, const Mailbox::Message& m, const QString& subject) {
    const Mailbox::Folder& folder = *box.folder(m.folderId);
    QStringList categories;
    for (const QString& c : m.facts.categories)
        categories.append(QString(c).remove(QChar(0x1F)));
    const QString received = m.facts.received > 0
                                 ? QDateTime::fromSecsSinceEpoch(m.facts.received)
                                       .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                 : QString();
    return {box.accounts()[folder.account].name,
            folder.id,
            folder.pathText(),
            m.read() ? QStringLiteral("1") : QStringLiteral("0"),
            QString::number(m.facts.flagStatus),
            categories.join(QChar(0x1F)),
            received,
            subject};
}

QString runExport(const QStringList& arguments, bool byCategory) {
    if (arguments.size() < 5) return kOther;
    const QString& root = arguments[1];
    const auto range = ExportScope::YearRange::parse(arguments[2]);
    if (!range) return kOther + QStringLiteral("\trange");
    if (!root.startsWith(u'/') || !root.endsWith(u'/') || !Tables::isClean(root))
        return kOther + QStringLiteral("\tstaging");
    const auto list = ExportScope::readList(arguments[3]);
    if (!list) return kOther + QStringLiteral("\texport.tsv");
    const qint64 budget = std::max<qint64>(Tables::readInt(arguments[4]), 0);
    if (const auto refusal = clientRefusal(mailboxRoot())) return *refusal;

    const Mailbox box(mailboxRoot());
    const QList<ExportScope::Item> items = byCategory ? ExportScope::byCategory(box, *list, *range)
                                                      : ExportScope::byFolder(box, *list, *range);
    auto staging = Staging::open(root, byCategory);
    if (!staging) return kOther + QStringLiteral("\tstaging");

    const Faults& f = faults();
    const bool saveMethod = qEnvironmentVariable("DOVANE_EXPORT") == u"save";
    const bool torn = f.number(QStringLiteral("torn-registry")) != 0;
    const qint64 refuseAfter = f.number(QStringLiteral("refuse-saves-after"));
    qint64 partialLeft = f.number(QStringLiteral("partial-downloads"));
    Outcome out;
    out.method = saveMethod ? QStringLiteral("save") : QStringLiteral("source");
    out.scope = items.size() + f.number(QStringLiteral("scope-extra"));
    ProgressFile progress(arguments[0]);
    qint64 savedNow = 0;
    int refusals = 0;

    for (qsizetype i = 0; i < items.size(); ++i) {
        const ExportScope::Item& item = items[i];
        progress.report(i, items.size(), item.label);
        const QString dir = staging->folder(item.dir);
        if (staging->registered(item.messageId, dir)) {
            ++out.saved;
            continue;
        }
        if (!clientRuns()) {
            out.paused = out.clientClosed = true;
            break;
        }
        if (partialLeft > 0) { // only the headers are on this machine
            --partialLeft;
            ++out.partial;
            continue;
        }
        if (saveMethod && out.saves >= budget) {
            out.paused = true;
            break;
        }
        if (saveMethod && refuseAfter > 0 && out.saves >= refuseAfter) {
            ++out.errors;
            if (++refusals < kRefusalsToStop) continue;
            out.abortCode = f.number(QStringLiteral("abort-code"));
            out.paused = out.blocked = out.abortCode == 0;
            break;
        }
        const Mailbox::Message& m = *box.message(item.messageId);
        QFile source(box.filePath(item.messageId));
        if (!source.open(QIODevice::ReadOnly)) {
            ++out.errors;
            continue;
        }
        const QByteArray original = source.readAll();
        QByteArray bytes = original;
        if (saveMethod) bytes = StagedMessage::newBoundaries(original, saveSerial(++out.saves));
        const qint64 nth = savedNow + 1;
        for (const QString& kind : kDamages)
            if (f.number(QStringLiteral("damage-") + kind) == nth)
                bytes = StagedMessage::damaged(bytes, kind);
        const QString subject = MessageHeaders::parse(original.left(kHeadBytes)).subject;
        const QString name = StagedMessage::finalName(m.facts.received, subject);
        bool ok = staging->save(dir, item.messageId, bytes);
        if (ok && f.number(QStringLiteral("save-twice")) == nth) {
            const QByteArray again =
                saveMethod ? StagedMessage::newBoundaries(original, saveSerial(++out.saves))
                           : bytes;
            ok = staging->saveAs(dir, name, again);
        }
        ok = ok && staging->askRename(dir, item.messageId, name) &&
             staging->describe(dir, item.messageId, metaFields(box, m, subject)) &&
             staging->enroll(item.messageId, dir, torn);
        if (!ok) {
            ++out.errors;
            continue;
        }
        ++savedNow;
        ++out.saved;
        refusals = 0;
        if (f.number(QStringLiteral("client-quits-after")) == savedNow && !quitClient()) {
            out.paused = out.clientClosed = true; // what the next look would have found
            break;
        }
    }
    if (!staging->finish()) ++out.errors;
    progress.report(items.size(), items.size(), {}, true);
    return out.answer();
}

} // namespace

QString exportMode(const QStringList& arguments) {
    return runExport(arguments, false);
}

QString exportCatMode(const QStringList& arguments) {
    return runExport(arguments, true);
}
