// Planning one export of 100,000 messages (MANIFEST.csv, MANIFEST-META.csv and a ledger that
// marks 5,000 of them removed): once hashing every file, once as the free-space check 1 does
// (no keep rule, files untouched since the manifest trusted); then asking the real stand-in
// engine, 40 ids a question as check 2 does, which eligible messages the mailbox still holds.
// A question costs seconds at this size, so only the first questions are asked and the whole
// check is projected from them.
//   DOVANE_PLAN_BENCH_N          messages (default 100000)
//   DOVANE_PLAN_BENCH_QUESTIONS  questions asked (default 10)
//   DOVANE_PLAN_BENCH_DIR        where the mailbox and the export are made once and kept
//                                (default: a new temporary folder, removed at the end)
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
        platform::setInstallPrefix(QStringLiteral(DOVANE_BUILD_TREE));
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

void BM_PresenceAsCheckTwo(benchmark::State& state) {
    Setup& s = setup();
    if (!s.error.isEmpty()) return state.SkipWithError(s.error.toUtf8().constData());
    const Cleanup::Plan plan =
        Cleanup::planAll({s.root}, kNoKeepRule, kNow, true, std::nullopt, true).plan;
    const int questions = setting("DOVANE_PLAN_BENCH_QUESTIONS", 10);
    int asked = 0;
    bool answered = true;
    for (auto _ : state) {
        EngineGateway gateway;
        Cleanup::PresenceCache cache(7200);
        asked = 0;
        answered = Cleanup::dropMissing(plan, gateway, cache, 40, {}, {}, [&] {
                       return asked++ < questions;
                   }).plan.excluded.size() == plan.excluded.size();
    }
    if (!answered) state.SkipWithError("the stand-in called present messages gone");
    state.counters["questions"] = double(questions);
    state.counters["all_questions"] = double((plan.eligible.size() + 39) / 40);
}
BENCHMARK(BM_PresenceAsCheckTwo)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
