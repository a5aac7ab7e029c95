// Finding the open batches of a long write-ahead log, as every review does for every export: a
// log of some 150 MB (the whole history of an export's removals, batch after batch of 25, each
// begun, logged ahead, decided and ended) with one batch left open at its end. Runs once: the
// time, and "peak_MB" / "grown_MB", the process's peak resident size while it reads.
//   DOVANE_WAL_BENCH_BATCHES  batches in the log (default 35000, about 150 MB)
//   DOVANE_WAL_BENCH_DIR      where the log is written once and kept
//                             (default: a new temporary folder, removed at the end)
#include "bench/PeakMemory.h"
#include "freespace/CleanupCsv.h"
#include "freespace/CleanupFields.h"
#include "freespace/CleanupWal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int kBatchSize = 25;

int batchCount() {
    const char* n = std::getenv("DOVANE_WAL_BENCH_BATCHES");
    return n && *n ? std::atoi(n) : 35000;
}

QByteArray record(const QStringList& fields) {
    return Cleanup::csvLine(fields).toUtf8() + '\n';
}

// Batch b's records; the last batch has no results and no end.
QByteArray batch(int b, bool open) {
    const QString id = QStringLiteral("B2026-03-14T%1-%2")
                           .arg(b % 240000, 6, 10, QChar(u'0'))
                           .arg(b, 6, 16, QChar(u'0'))
                           .toUpper();
    QByteArray out = record({"begin", id, QString::number(kBatchSize)});
    for (int i = 0; i < kBatchSize; ++i) {
        const int message = b * kBatchSize + i;
        out += record({"intent", id, QString::number(100000 + message),
                       QStringLiteral("Lucru/Inbox/Proiecte/2024-05-%1 Întâlnire de proiect %2.eml")
                           .arg(message % 28 + 1)
                           .arg(message)});
    }
    if (open) return out;
    for (int i = 0; i < kBatchSize; ++i)
        out += record({"result", id, QString::number(100000 + b * kBatchSize + i), "deleted"});
    return out + record({"end", id});
}

struct Log {
    QTemporaryDir dir;
    QString root;
    Log()
        : root(qEnvironmentVariable("DOVANE_WAL_BENCH_DIR", dir.path()) +
               QStringLiteral("/Dovane-Export_bench/")) {
        QDir().mkpath(root);
        QFile file(root + Cleanup::walFile);
        if (file.exists()) return;
        if (!file.open(QIODevice::WriteOnly)) {
            root.clear();
            return;
        }
        QByteArray chunk;
        for (int b = 0, n = batchCount(); b < n; ++b) {
            chunk += batch(b, b == n - 1);
            if (chunk.size() < (1 << 20) && b < n - 1) continue;
            if (file.write(chunk) != chunk.size()) root.clear();
            chunk.clear();
        }
    }
};

void BM_UnfinishedOfALongLog(benchmark::State& state) {
    static Log log;
    if (log.root.isEmpty()) {
        state.SkipWithError("the log could not be written");
        return;
    }
    qsizetype open = 0, undecided = 0;
    bench_memory::measure(state, [&] {
        const QList<Cleanup::WAL::Open> found = Cleanup::WAL::unfinished(log.root);
        open = found.size();
        undecided = found.isEmpty() ? 0 : found.first().undecided.size();
    });
    state.counters["log_MB"] = double(QFile(log.root + Cleanup::walFile).size()) / 1e6;
    state.counters["open"] = double(open);
    state.counters["undecided"] = double(undecided);
}
BENCHMARK(BM_UnfinishedOfALongLog)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
