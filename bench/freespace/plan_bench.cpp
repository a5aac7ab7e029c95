// Planning one export of 100,000 messages (MANIFEST.csv, MANIFEST-META.csv and a ledger that
// marks 5,000 of them removed): once hashing every file, once as the free-space check 1 does
// (no keep rule, files untouched since the manifest trusted); then asking the real stand-in
// engine, 40 ids a question as check 2 does, which eligible messages the mailbox still holds;
// and the two together, check 1 then check 2, as the user waits for them.
//   DOVANE_PLAN_BENCH_N          messages (default 100000)
//   DOVANE_PLAN_BENCH_QUESTIONS  at most this many questions (default: every one)
//   DOVANE_PLAN_BENCH_DIR        where the mailbox and the export are made once and kept
//                                (default: a new temporary folder, removed at the end)
#include "base/Sha256.h"
#include "freespace/CleanupCsv.h"
#include "freespace/CleanupFiles.h"
#include "freespace/EngineGateway.h"
#include "freespace/MultiPlan.h"
#include "platform/Install.h"
#include "standin/Mailbox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

const QDateTime kNow(QDate(2026, 3, 14), QTime(9, 30));
constexpr int kFolders = 20;

int setting(const char* name, int otherwise) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : otherwise;
}

int messageCount() {
    return setting("DOVANE_PLAN_BENCH_N", 100000);
}

QByteArray message(int i) {
    QByteArray body;
    for (int line = 0; line < 20; ++line)
        body += "Textul mesajului " + QByteArray::number(i) + ", rândul " +
                QByteArray::number(line) + ", despre proiect și termene.\r\n";
    return "From: Ana <ana@example.org>\r\nTo: bob@example.org\r\nSubject: Mesaj " +
           QByteArray::number(i) + "\r\nMessage-ID: <" + QByteArray::number(i) +
           "@example.org>\r\nDate: Mon, 5 Jan 2020 10:00:00 +0200\r\n\r\n" + body;
}

bool write(const QString& path, const QByteArray& data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

struct Setup {
    QTemporaryDir temporary;
    QString base, mailbox, root, error;

    Setup() {
        base = qEnvironmentVariable("DOVANE_PLAN_BENCH_DIR", temporary.path()) + "/n" +
               QString::number(messageCount());
        mailbox = base + "/Mailbox";
        root = base + "/Dovane-Export_2026-01-01_1200/";
        qputenv("DOVANE_HOME", QFile::encodeName(base + "/home"));
        qputenv("DOVANE_MAILBOX", QFile::encodeName(mailbox));
        platform::setInstallPrefix(QStringLiteral(DOVANE_BUILD_TREE));
        QDir().mkpath(base + "/home");
        if (!QFile::exists(root + "DELETED.csv") && !make()) error = "the export could not be made";
    }

    bool make() {
        const QString account = mailbox + "/work";
        for (int f = 0; f < kFolders; ++f)
            for (const char* sub : {"cur", "new", "tmp"})
                QDir().mkpath(account + (f == 0 ? QString() : "/.F" + QString::number(f)) + "/" +
                              sub);
        if (!write(account + "/dovane-account.tsv", "Lucru\texchange\n")) return false;
        const int n = messageCount();
        for (int i = 0; i < n; ++i) {
            const int f = i % kFolders;
            const QString dir = account + (f == 0 ? QString() : "/.F" + QString::number(f));
            // One in 20 unread: the keep rule holds those back.
            const QString name = QString("%1.M%1.bench:2,%2").arg(i).arg(i % 20 == 7 ? "" : "S");
            if (!write(dir + "/cur/" + name, message(i))) return false;
        }
        Mailbox box(mailbox); // hands out the ids, as a scan would have
        if (!box.save()) return false;

        QByteArray manifest = "path,bytes,sha256,message_id\n";
        QByteArray meta = Cleanup::csvLine(Cleanup::metaHeader()).toUtf8() + '\n';
        QList<Cleanup::LedgerRow> ledger;
        int i = 0;
        for (const Mailbox::Folder& folder : box.folders()) {
            for (const QString& id : box.messagesIn(folder.id)) {
                const Mailbox::Message* m = box.message(id);
                const int number = m->base.section(u'.', 0, 0).toInt();
                const QByteArray data = message(number);
                Cleanup::Meta md;
                md.path = "Lucru/" + folder.pathText() + "/" + id + ".eml";
                md.outlookID = id;
                md.messageID = "<" + QString::number(number) + "@example.org>";
                md.account = "Lucru";
                md.folder = folder.pathText();
                md.folderID = folder.id;
                md.isRead = m->read();
                md.received = "2020-01-05 10:00:00";
                md.subject = "Mesaj " + QString::number(number);
                QDir().mkpath(QFileInfo(root + md.path).absolutePath());
                if (!write(root + md.path, data)) return false;
                const QString sha =
                    QString::fromStdString(Sha256::hex(data.constData(), size_t(data.size())));
                manifest +=
                    Cleanup::csvLine({md.path, QString::number(data.size()), sha, md.messageID})
                        .toUtf8() +
                    '\n';
                meta += Cleanup::csvLine(Cleanup::metaFields(md)).toUtf8() + '\n';
                if (i++ % 20 == 3)
                    for (const Cleanup::Status s :
                         {Cleanup::Status::pending, Cleanup::Status::deleted})
                        ledger.append({"B2026-01-02 10:00:00", "2026-01-02 10:00:00", s, md, sha,
                                       data.size()});
            }
        }
        return write(root + "MANIFEST.csv", manifest) && write(root + "MANIFEST-META.csv", meta) &&
               Cleanup::appendLedger(root, ledger);
    }
};

Setup& setup() {
    static Setup s;
    return s;
}

const Cleanup::Filters kNoKeepRule{false, false, 0};

void BM_PlanHashingEveryFile(benchmark::State& state) {
    Setup& s = setup();
    if (!s.error.isEmpty()) return state.SkipWithError(s.error.toUtf8().constData());
    qsizetype eligible = 0;
    for (auto _ : state)
        eligible = Cleanup::planAll({s.root}, {}, kNow, true).plan.eligible.size();
    state.counters["eligible"] = double(eligible);
}
BENCHMARK(BM_PlanHashingEveryFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PlanAsCheckOne(benchmark::State& state) {
    Setup& s = setup();
    if (!s.error.isEmpty()) return state.SkipWithError(s.error.toUtf8().constData());
    qsizetype eligible = 0;
    for (auto _ : state)
        eligible = Cleanup::planAll({s.root}, kNoKeepRule, kNow, true, std::nullopt, true)
                       .plan.eligible.size();
    state.counters["eligible"] = double(eligible);
}
BENCHMARK(BM_PlanAsCheckOne)->Unit(benchmark::kMillisecond)->Iterations(3);

// Asks the stand-in about every eligible message, 40 ids a question; false when it called a
// present message gone or did not answer every question.
bool checkTwo(const Cleanup::Plan& plan) {
    const int questions = setting("DOVANE_PLAN_BENCH_QUESTIONS", 0);
    EngineGateway gateway;
    Cleanup::PresenceCache cache(7200);
    int asked = 0;
    const Cleanup::Presence presence = Cleanup::dropMissing(
        plan, gateway, cache, 40, {}, {}, [&] { return questions <= 0 || asked++ < questions; });
    return (presence.complete || questions > 0) &&
           presence.plan.excluded.size() == plan.excluded.size();
}

void BM_PresenceAsCheckTwo(benchmark::State& state) {
    Setup& s = setup();
    if (!s.error.isEmpty()) return state.SkipWithError(s.error.toUtf8().constData());
    const Cleanup::Plan plan =
        Cleanup::planAll({s.root}, kNoKeepRule, kNow, true, std::nullopt, true).plan;
    bool answered = true;
    for (auto _ : state)
        answered = checkTwo(plan);
    if (!answered) state.SkipWithError("the stand-in did not answer as the mailbox holds");
    state.counters["questions"] = double((plan.eligible.size() + 39) / 40);
}
BENCHMARK(BM_PresenceAsCheckTwo)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CheckOneThenCheckTwo(benchmark::State& state) {
    Setup& s = setup();
    if (!s.error.isEmpty()) return state.SkipWithError(s.error.toUtf8().constData());
    bool answered = true;
    for (auto _ : state)
        answered =
            checkTwo(Cleanup::planAll({s.root}, kNoKeepRule, kNow, true, std::nullopt, true).plan);
    if (!answered) state.SkipWithError("the stand-in did not answer as the mailbox holds");
}
BENCHMARK(BM_CheckOneThenCheckTwo)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
