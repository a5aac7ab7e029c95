// Planning one export of 100,000 messages (MANIFEST.csv, MANIFEST-META.csv and a ledger that
// marks 5,000 of them removed): once hashing every file, once as the free-space check 1 does
// (no keep rule, files untouched since the manifest trusted); then asking the real stand-in
// engine, 40 ids a question as check 2 does, which eligible messages the mailbox still holds
// (as many questions at once as the engine gateway chooses, and for comparison 1 to 8); and the
// two together, check 1 then check 2, as the user waits for them.
//   DOVANE_PLAN_BENCH_N          messages (default 100000)
//   DOVANE_PLAN_BENCH_QUESTIONS  at most this many questions (default: every one)
//   DOVANE_PLAN_BENCH_DIR        where the mailbox and the export are made once and kept
//                                (default: a new temporary folder, removed at the end)
#include "bench/BenchPaths.h"
#include "bench/freespace/BenchExport.h"
#include "freespace/EngineGateway.h"
#include "freespace/MultiPlan.h"
#include "platform/Install.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

const QDateTime kNow(QDate(2026, 3, 14), QTime(9, 30));

int setting(const char* name, int otherwise) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : otherwise;
}

int messageCount() {
    return setting("DOVANE_PLAN_BENCH_N", 100000);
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
        platform::setInstallPrefix(bench_paths::buildTree());
        QDir().mkpath(base + "/home");
        if (!QFile::exists(root + "DELETED.csv") && !make()) error = "the export could not be made";
    }

    bool make() {
        QList<Cleanup::LedgerRow> ledger;
        int i = 0;
        const bool made = bench_export::make(
            mailbox, root, messageCount(), [](int n) { return n % 20 == 7; }, // kept back
            [&](const Cleanup::Meta& md, const QString& sha, qint64 bytes) {
                if (i++ % 20 == 3)
                    for (const Cleanup::Status s :
                         {Cleanup::Status::pending, Cleanup::Status::deleted})
                        ledger.append(
                            {"B2026-01-02 10:00:00", "2026-01-02 10:00:00", s, md, sha, bytes});
            });
        return made && Cleanup::appendLedger(root, ledger);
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

// The engine gateway asking `width` existence questions at once (0: as many as it chooses).
class WidthGateway final : public Cleanup::OutlookGateway {
public:
    explicit WidthGateway(int width) : width_(width) {}
    bool exists(const QString& id) override { return engine_.exists(id); }
    bool identityMatches(const Cleanup::Meta& meta) override {
        return engine_.identityMatches(meta);
    }
    void deleteMessage(const QString& id) override { engine_.deleteMessage(id); }
    QHash<QString, Cleanup::ContentCheck>
    contentCheck(const QList<Cleanup::ContentItem>& items) override {
        return engine_.contentCheck(items);
    }
    std::optional<QSet<QString>> existsBatch(const QStringList& ids) override {
        return engine_.existsBatch(ids);
    }
    int existsAtOnce() const override { return width_ > 0 ? width_ : engine_.existsAtOnce(); }

private:
    EngineGateway engine_;
    const int width_;
};

// Asks the stand-in about every eligible message, 40 ids a question as check 2 does; false
// when it called a present message gone or did not answer every question.
bool checkTwo(const Cleanup::Plan& plan, int width = 0) {
    const int questions = setting("DOVANE_PLAN_BENCH_QUESTIONS", 0);
    WidthGateway gateway(width);
    Cleanup::PresenceCache cache(7200);
    int asked = 0;
    const Cleanup::Presence presence = Cleanup::dropMissing(
        plan, gateway, cache, 40, {}, {}, [&] { return questions <= 0 || asked++ < questions; });
    return (presence.complete || questions > 0) &&
           presence.plan.excluded.size() == plan.excluded.size();
}

// Check 1's plan, made once for every width asked about.
const Cleanup::Plan& checkOnePlan() {
    static const Cleanup::Plan plan =
        Cleanup::planAll({setup().root}, kNoKeepRule, kNow, true, std::nullopt, true).plan;
    return plan;
}

// Argument: questions at once (0: as many as the engine gateway chooses).
void BM_PresenceAsCheckTwo(benchmark::State& state) {
    Setup& s = setup();
    if (!s.error.isEmpty()) return state.SkipWithError(s.error.toUtf8().constData());
    const Cleanup::Plan& plan = checkOnePlan();
    bool answered = true;
    for (auto _ : state)
        answered = checkTwo(plan, int(state.range(0)));
    if (!answered) state.SkipWithError("the stand-in did not answer as the mailbox holds");
    state.counters["questions"] = double((plan.eligible.size() + 39) / 40);
    state.counters["at_once"] = double(WidthGateway(int(state.range(0))).existsAtOnce());
}
BENCHMARK(BM_PresenceAsCheckTwo)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->Arg(6)
    ->Arg(8);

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
