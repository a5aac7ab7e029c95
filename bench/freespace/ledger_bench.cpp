// Reading a removal ledger of 200,000 rows (100,000 messages: a pending and a final row each,
// as a removal run writes them, batch by batch of 40) and taking the latest row per message.
//   DOVANE_LEDGER_BENCH_ROWS  rows (default 200000)
//   DOVANE_LEDGER_BENCH_DIR   where the ledger is written once and kept
//                             (default: a new temporary folder, removed at the end)
#include "freespace/CleanupFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

int rowCount() {
    const char* n = std::getenv("DOVANE_LEDGER_BENCH_ROWS");
    return n && *n ? std::atoi(n) : 200000;
}

// Row i: the batches of 40 messages write their 40 pending rows, then their 40 final rows.
Cleanup::LedgerRow row(int i) {
    const int batch = i / 80, inBatch = i % 80;
    const int message = batch * 40 + inBatch % 40;
    Cleanup::LedgerRow r;
    const QString minute = QStringLiteral("%1:%2")
                               .arg(batch / 60 % 24, 2, 10, QChar(u'0'))
                               .arg(batch % 60, 2, 10, QChar(u'0'));
    r.batch = QStringLiteral("B2026-03-14 ") + minute + QStringLiteral(":00");
    r.time = QStringLiteral("2026-03-14 ") + minute +
             (inBatch < 40 ? QStringLiteral(":01") : QStringLiteral(":07"));
    r.status = inBatch < 40 ? Cleanup::Status::pending : Cleanup::Status::deleted;
    r.meta.path = QStringLiteral("Lucru/Inbox/Proiecte/2024-05-%1 Întâlnire de proiect %2.eml")
                      .arg(message % 28 + 1)
                      .arg(message);
    r.meta.outlookID = QString::number(100000 + message);
    r.meta.messageID = QStringLiteral("<%1.abcdef@mail.example.org>").arg(message);
    r.meta.account = QStringLiteral("Lucru");
    r.meta.folder = QStringLiteral("Inbox/Proiecte");
    r.meta.folderID = QStringLiteral("742");
    if (message % 5 == 0) r.meta.categories = {QStringLiteral("Roșu"), QStringLiteral("Client")};
    r.meta.isRead = message % 7 != 0;
    r.meta.received = QStringLiteral("2024-05-%1 10:%2:00")
                          .arg(message % 28 + 1, 2, 10, QChar(u'0'))
                          .arg(message % 60, 2, 10, QChar(u'0'));
    r.meta.subject = QStringLiteral("Re: Întâlnire de proiect, agenda %1").arg(message);
    r.sha = QStringLiteral("%1").arg(qulonglong(message) * 2654435761ull, 64, 16, QChar(u'0'));
    r.bytes = 20000 + message % 5000;
    return r;
}

struct Ledger {
    QTemporaryDir dir;
    QString root;
    Ledger()
        : root(qEnvironmentVariable("DOVANE_LEDGER_BENCH_DIR", dir.path()) +
               QStringLiteral("/Dovane-Export_bench/")) {
        QDir().mkpath(root);
        if (QFile::exists(root + "DELETED.csv")) return;
        QList<Cleanup::LedgerRow> rows;
        for (int i = 0, n = rowCount(); i < n; ++i) {
            rows.append(row(i));
            if (rows.size() == 10000 || i == n - 1) {
                if (!Cleanup::appendLedger(root, rows)) root.clear();
                rows.clear();
            }
        }
    }
};

template <class Latest> void measure(benchmark::State& state, const Latest& latest) {
    static Ledger ledger;
    if (ledger.root.isEmpty()) {
        state.SkipWithError("the ledger could not be written");
        return;
    }
    qsizetype messages = 0;
    for (auto _ : state) {
        messages = latest(ledger.root).size();
        benchmark::DoNotOptimize(messages);
    }
    state.counters["rows"] = double(rowCount());
    state.counters["messages"] = double(messages);
}

// What the free-space side does: the latest rows straight from the file.
void BM_ReadLatest(benchmark::State& state) {
    measure(state, [](const QString& root) { return Cleanup::readLatest(root); });
}
BENCHMARK(BM_ReadLatest)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Every row first, then the latest of them.
void BM_ReadLedgerThenLatest(benchmark::State& state) {
    measure(state, [](const QString& root) { return Cleanup::latest(Cleanup::readLedger(root)); });
}
BENCHMARK(BM_ReadLedgerThenLatest)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
