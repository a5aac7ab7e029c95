#include "foundation/Files.h"
#include "foundation/TableReading.h"
#include "foundation/Tables.h"
#include "platform/MailClientFacts.h"
#include "standin/ClientGate.h"
#include "standin/ExportModes.h"
#include "standin/ExportScope.h"
#include "standin/Faults.h"
#include "standin/LocalYear.h"
#include "standin/MailboxRoot.h"
#include "standin/MessageHeaders.h"
#include "standin/OpenFolders.h"
#include "standin/ProgressFile.h"
#include "standin/StagedMessage.h"
#include "standin/Staging.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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
    bool mailboxGone = false; // the mailbox folder went away during the run

    QString answer() const {
        if (mailboxGone) return QStringLiteral("ERR\tother\tmailbox");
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
QStringList metaFields(const Mailbox& box, const Mailbox::Message& m, const QDateTime& received,
                       const QString& subject) {
    const Mailbox::Folder& folder = *box.folder(m.folderId);
    QStringList categories;
    for (const QString& c : m.facts.categories)
        categories.append(QString(c).remove(QChar(0x1F)));
    return {box.accounts()[folder.account].name,
            folder.id,
            folder.pathText(),
            m.read() ? QStringLiteral("1") : QStringLiteral("0"),
            QString::number(m.facts.flagStatus),
            categories.join(QChar(0x1F)),
            received.isValid() ? received.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                               : QString(),
            subject};
}

// One pass over the scope: what each message needs, the saving, and the counts of the answer.
class Run {
public:
    Run(const Mailbox& box, Staging& staging, bool saveMethod, qint64 budget)
        : box_(box), staging_(staging), saveMethod_(saveMethod), budget_(budget) {
        out_.method = saveMethod ? QStringLiteral("save") : QStringLiteral("source");
        partialLeft_ = faults().number(QStringLiteral("partial-downloads"));
    }

    QString over(const QList<ExportScope::Item>& items, ProgressFile& progress) {
        out_.scope = items.size() + faults().number(QStringLiteral("scope-extra"));
        for (qsizetype i = 0; i < items.size(); ++i) {
            progress.report(i, items.size(), items[i].label);
            const QString dir = staging_.folder(items[i].dir);
            const Next next = check(items[i].messageId, dir);
            if (next == Next::stop) break;
            if (next == Next::save && !save(items[i].messageId, dir)) break;
        }
        if (!staging_.close()) ++out_.errors;
        // Saves a block write lost after all.
        out_.saved -= staging_.lost();
        out_.errors += staging_.lost();
        progress.report(items.size(), items.size(), {}, true);
        return out_.answer();
    }

private:
    enum class Next { save, skip, stop };

    // Whether the message is to be saved, passed over, or the run ends before it.
    Next check(const QString& id, const QString& dir) {
        if (staging_.registered(id, dir)) {
            ++out_.saved;
            return Next::skip;
        }
        if (!client_.now().running) {
            out_.paused = out_.clientClosed = true;
            return Next::stop;
        }
        if (partialLeft_ > 0) { // only the headers are on this machine
            --partialLeft_;
            ++out_.partial;
            return Next::skip;
        }
        if (!saveMethod_) return Next::save;
        if (out_.saves >= budget_) {
            out_.paused = true;
            return Next::stop;
        }
        const qint64 refuseAfter = faults().number(QStringLiteral("refuse-saves-after"));
        if (refuseAfter > 0 && out_.saves >= refuseAfter) {
            ++out_.errors;
            if (++refusals_ < kRefusalsToStop) return Next::skip;
            out_.abortCode = faults().number(QStringLiteral("abort-code"));
            out_.paused = out_.blocked = out_.abortCode == 0;
            return Next::stop;
        }
        return Next::save;
    }

    static QByteArray readAll(int fd) {
        QFile file;
        return file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle) && file.seek(0)
                   ? file.readAll()
                   : QByteArray();
    }

    QByteArray saved(const QByteArray& original) {
        return saveMethod_ ? StagedMessage::newBoundaries(original, saveSerial(++out_.saves))
                           : original;
    }

    // Saves one message with its side files, the registry line last. False when the run ends.
    bool save(const QString& id, const QString& dir) {
        const Faults& f = faults();
        const Mailbox::Message& m = *box_.message(id);
        // Opened from its folder, held open for the run: most messages share a few folders.
        const int folder =
            sources_.open(box_.folderDir(*box_.folder(m.folderId)) +
                              (m.inNew ? QStringLiteral("/new") : QStringLiteral("/cur")),
                          false);
        const int source = folder < 0
                               ? -1
                               : ::openat(folder, QFile::encodeName(m.fileName()).constData(),
                                          O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        struct stat st {};
        if (source < 0 || ::fstat(source, &st) != 0 || !S_ISREG(st.st_mode)) {
            if (source >= 0) ::close(source);
            // The whole mailbox went away: the run ends and says so, rather than counting
            // every message left as one that could not be saved.
            if (!QFileInfo(box_.root()).isDir()) {
                out_.mailboxGone = true;
                return false;
            }
            ++out_.errors;
            return true;
        }
        const qint64 nth = savedNow_ + 1;
        QString damage;
        for (const QString& kind : kDamages)
            if (f.number(QStringLiteral("damage-") + kind) == nth) damage = kind;
        // The source method copies the file's bytes as they are: only its head is read here.
        const bool asItIs = !saveMethod_ && damage.isEmpty();
        const QByteArray original =
            asItIs ? MessageHeaders::readHead(source, st.st_size) : readAll(source);
        const QString subject =
            MessageHeaders::parse(original.left(MessageHeaders::kHeadBytes)).subject;
        // One conversion to local time serves the file name and the metadata.
        const QDateTime received =
            m.facts.received > 0 ? localWallClock(m.facts.received) : QDateTime();
        const QString name = StagedMessage::finalName(received, subject);
        // The name and the metadata go first: a message file on disk always has both, however
        // the run is stopped (one stopped before the file leaves lines that name no file).
        staging_.askRename(dir, id, name);
        staging_.describe(dir, id, metaFields(box_, m, received, subject));
        bool ok;
        if (asItIs) {
            ok = staging_.copy(dir, id, source, st.st_size);
        } else {
            QByteArray bytes = saved(original);
            if (!damage.isEmpty()) bytes = StagedMessage::damaged(bytes, damage);
            ok = staging_.save(dir, id, bytes);
        }
        if (ok && f.number(QStringLiteral("save-twice")) == nth)
            ok = staging_.saveAs(dir, name, saved(asItIs ? readAll(source) : original));
        ::close(source);
        if (!ok) {
            staging_.abandon();
            ++out_.errors;
            return true;
        }
        staging_.enroll(id, dir, f.number(QStringLiteral("torn-registry")) != 0);
        ++savedNow_;
        ++out_.saved;
        refusals_ = 0;
        if (f.number(QStringLiteral("client-quits-after")) == savedNow_ && !quitClient()) {
            out_.paused = out_.clientClosed = true; // what the next look would have found
            return false;
        }
        return true;
    }

    const Mailbox& box_;
    Staging& staging_;
    OpenFolders sources_;
    platform::MailClientFactsWatch client_{mailboxRoot()};
    const bool saveMethod_;
    const qint64 budget_;
    Outcome out_;
    qint64 partialLeft_ = 0;
    qint64 savedNow_ = 0;
    int refusals_ = 0;
};

QString runExport(const QStringList& arguments, bool byCategory) {
    if (arguments.size() < 5) return kExportOther;
    const QString& root = arguments[1];
    const auto range = ExportScope::YearRange::parse(arguments[2]);
    if (!range) return kExportOther + QStringLiteral("\trange");
    if (!root.startsWith(u'/') || !root.endsWith(u'/') || !Tables::isClean(root))
        return kExportOther + QStringLiteral("\tstaging");
    const auto list = ExportScope::readList(arguments[3]);
    if (!list) return kExportOther + QStringLiteral("\texport.tsv");
    const qint64 budget = std::max<qint64>(Tables::readInt(arguments[4]), 0);
    if (const auto refusal = clientRefusal(mailboxRoot())) return *refusal;

    Mailbox box(mailboxRoot());
    // Ids handed out now are kept, so a later run (a resume above all) sees the same ones.
    if (!box.save()) return kExportOther + QStringLiteral("\tmailbox");
    const QList<ExportScope::Item> items = byCategory ? ExportScope::byCategory(box, *list, *range)
                                                      : ExportScope::byFolder(box, *list, *range);
    auto staging = Staging::open(root, byCategory);
    if (!staging) return kExportOther + QStringLiteral("\tstaging");
    ProgressFile progress(arguments[0]);
    const bool saveMethod = qEnvironmentVariable("DOVANE_EXPORT") == u"save";
    return Run(box, *staging, saveMethod, budget).over(items, progress);
}

} // namespace

QString exportMode(const QStringList& arguments) {
    return runExport(arguments, false);
}

QString exportCatMode(const QStringList& arguments) {
    return runExport(arguments, true);
}
