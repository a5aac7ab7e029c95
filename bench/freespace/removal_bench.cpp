// The free-space side end to end through the real stand-in engine, as the program runs it: a
// removal in batches of 25 with their content samples, the restore of what it moved (back from
// Deleted Items), a second removal, the purge of what that one moved, in batches of 50, and the
// restore of what was purged (imported from the export's copies) in batches of 25. Per
// stage the time per batch, and for the first removal the share spent waiting for the ledger
// and the write-ahead log to reach the disk (fsync) beside the share spent waiting for the
// engine; the whole mailbox's time follows from the time per batch. The removal's and the
// purge's fsyncs per message.
//   DOVANE_REMOVAL_BENCH_N       messages in the mailbox (default 10000)
//   DOVANE_REMOVAL_BENCH_REMOVE  messages each stage handles (default: every one)
//   DOVANE_REMOVAL_BENCH_DIR     where the mailbox and the export are made (default: a new
//                                temporary folder); they are made again for every run
#include "bench/BenchPaths.h"
#include "bench/freespace/BenchExport.h"
#include "freespace/CleanupFiles.h"
#include "freespace/EngineGateway.h"
#include "freespace/Purge.h"
#include "freespace/RemovalRun.h"
#include "freespace/Restore.h"
#include "platform/FileOps.h"
#include "platform/Install.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <type_traits>

namespace {

int setting(const char* name, int otherwise) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : otherwise;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The system's own file operations, with the time spent in sync added up.
class TimedSync final : public platform::FileOps {
public:
    TimedSync() { platform::FileOpsSeam::set(this); }
    ~TimedSync() override { platform::FileOpsSeam::set(nullptr); }

    std::chrono::nanoseconds spent{0};
    int syncs = 0;

    int open(const char* path, int flags, mode_t mode) override {
        return real_.open(path, flags, mode);
    }
    off_t seek(int fd, off_t offset, int whence) override { return real_.seek(fd, offset, whence); }
    ssize_t readAt(int fd, void* buffer, size_t size, off_t offset) override {
        return real_.readAt(fd, buffer, size, offset);
    }
    ssize_t write(int fd, const void* data, size_t size) override {
        return real_.write(fd, data, size);
    }
    int sync(int fd) override {
        const auto start = std::chrono::steady_clock::now();
        const int done = real_.sync(fd);
        spent += std::chrono::steady_clock::now() - start;
        ++syncs;
        return done;
    }
    int linkUnnamed(int fd, const char* path) override { return real_.linkUnnamed(fd, path); }
    int close(int fd) override { return real_.close(fd); }

private:
    platform::PosixFileOps real_;
};

// The engine gateway, with the time spent waiting for the engine added up.
class TimedEngine final : public Cleanup::OutlookGateway {
public:
    std::chrono::nanoseconds spent{0};

    bool exists(const QString& id) override {
        return timed([&] { return engine_.exists(id); });
    }
    bool identityMatches(const Cleanup::Meta& meta) override {
        return timed([&] { return engine_.identityMatches(meta); });
    }
    void deleteMessage(const QString& id) override {
        timed([&] { return (engine_.deleteMessage(id), 0); });
    }
    QSet<QString> identityMatchesBatch(const QList<Cleanup::Meta>& metas) override {
        return timed([&] { return engine_.identityMatchesBatch(metas); });
    }
    void deleteBatch(const QStringList& ids) override {
        timed([&] { return (engine_.deleteBatch(ids), 0); });
    }
    QHash<QString, Cleanup::ContentCheck>
    contentCheck(const QList<Cleanup::ContentItem>& items) override {
        return timed([&] { return engine_.contentCheck(items); });
    }
    std::optional<QSet<QString>> existsBatch(const QStringList& ids) override {
        return timed([&] { return engine_.existsBatch(ids); });
    }

private:
    template <class F> std::invoke_result_t<const F&> timed(const F& call) {
        const auto start = std::chrono::steady_clock::now();
        auto answer = call();
        spent += std::chrono::steady_clock::now() - start;
        return answer;
    }
    EngineGateway engine_;
};

// The rows of the messages the ledger holds in `status`.
QList<Cleanup::LedgerRow> rowsIn(const QString& root, Cleanup::Status status) {
    QList<Cleanup::LedgerRow> rows;
    for (const Cleanup::LedgerRow& row : Cleanup::readLatest(root))
        if (row.status == status) rows.append(row);
    return rows;
}

void BM_FreeSpaceThroughTheStandIn(benchmark::State& state) {
    const int n = setting("DOVANE_REMOVAL_BENCH_N", 10000);
    const int handled = std::min(n, setting("DOVANE_REMOVAL_BENCH_REMOVE", n));
    QTemporaryDir temporary;
    const QString base = qEnvironmentVariable("DOVANE_REMOVAL_BENCH_DIR", temporary.path());
    platform::setInstallPrefix(bench_paths::buildTree());
    double removal = 0, restore = 0, purge = 0, import = 0, syncSeconds = 0, engineSeconds = 0;
    int deleted = 0, restored = 0, purged = 0, imported = 0, syncs = 0, purgeSyncs = 0, runs = 0;
    QString kept; // the first message a stage kept, with its reason
    for (auto _ : state) {
        state.PauseTiming();
        const QString dir = base + "/run" + QString::number(runs++);
        QDir(dir).removeRecursively();
        const QString mailbox = dir + "/Mailbox", root = dir + "/Dovane-Export_2026-01-01_1200/";
        qputenv("DOVANE_HOME", QFile::encodeName(dir + "/home"));
        qputenv("DOVANE_MAILBOX", QFile::encodeName(mailbox));
        QDir().mkpath(dir + "/home");
        QList<Cleanup::Candidate> candidates;
        const bool made = bench_export::make(
            mailbox, root, n, [](int) { return false; },
            [&](const Cleanup::Meta& m, const QString& sha, qint64 bytes) {
                if (candidates.size() < handled) candidates.append({m, bytes, sha});
            });
        if (!made) return state.SkipWithError("the export could not be made");
        state.ResumeTiming();

        {
            TimedEngine gateway;
            TimedSync files;
            const auto start = std::chrono::steady_clock::now();
            const Cleanup::Execution e = Cleanup::execute(root, candidates, gateway, 25, true);
            removal += secondsSince(start);
            syncSeconds += std::chrono::duration<double>(files.spent).count();
            engineSeconds += std::chrono::duration<double>(gateway.spent).count();
            syncs += files.syncs;
            if (!e.error) {
                deleted += e.outcome.deleted;
                if (!e.outcome.skipped.isEmpty())
                    kept = e.outcome.skipped.front().path + ": " +
                           Cleanup::reasonText(e.outcome.skipped.front().reason);
            } else {
                kept = "the removal failed";
            }
        }
        {
            EngineGateway gateway;
            const auto start = std::chrono::steady_clock::now();
            const Cleanup::RestoreOutcome out = Cleanup::restore(
                root, rowsIn(root, Cleanup::Status::deleted), gateway, gateway, 25);
            restore += secondsSince(start);
            restored += out.movedBack;
            if (!out.problems.isEmpty()) kept = "the restore left " + out.problems.front().path;
        }
        {
            EngineGateway gateway;
            QSet<QString> moved;
            const Cleanup::Execution again = Cleanup::execute(root, candidates, gateway, 25, true);
            moved =
                QSet<QString>(again.outcome.deletedIDs.cbegin(), again.outcome.deletedIDs.cend());
            TimedSync files;
            const auto start = std::chrono::steady_clock::now();
            const Cleanup::PurgeOutcome out = Cleanup::purge(root, moved, gateway, gateway, 50);
            purge += secondsSince(start);
            purged += out.purged;
            purgeSyncs += files.syncs;
            if (!out.skipped.isEmpty()) kept = "the purge kept " + out.skipped.front().path;
        }
        {
            EngineGateway gateway;
            const auto start = std::chrono::steady_clock::now();
            const Cleanup::RestoreOutcome out =
                Cleanup::restore(root, rowsIn(root, Cleanup::Status::purged), gateway, gateway, 25);
            import += secondsSince(start);
            imported += out.imported;
            if (!out.problems.isEmpty() || !out.notVerified.isEmpty())
                kept = "the import left " + (out.problems.isEmpty() ? out.notVerified.front()
                                                                    : out.problems.front().path);
        }

        state.PauseTiming();
        QDir(dir).removeRecursively();
        state.ResumeTiming();
    }
    if (!kept.isEmpty()) state.SkipWithError(("a message was kept: " + kept).toUtf8().constData());
    const auto perBatch = [](double seconds, int messages, int batch) {
        return messages > 0 ? 1000.0 * seconds / (double(messages) / batch) : 0.0;
    };
    state.counters["messages"] = double(n);
    state.counters["handled"] = double(handled);
    state.counters["removal_ms_per_batch"] = perBatch(removal, deleted, 25);
    state.counters["restore_ms_per_batch"] = perBatch(restore, restored, 25);
    state.counters["purge_ms_per_batch"] = perBatch(purge, purged, 50);
    state.counters["import_ms_per_batch"] = perBatch(import, imported, 25);
    // What each stage takes over every message of the mailbox, at its time per batch.
    state.counters["removal_min_all"] = perBatch(removal, deleted, 25) * n / 25 / 60000;
    state.counters["restore_min_all"] = perBatch(restore, restored, 25) * n / 25 / 60000;
    state.counters["purge_min_all"] = perBatch(purge, purged, 50) * n / 50 / 60000;
    state.counters["import_min_all"] = perBatch(import, imported, 25) * n / 25 / 60000;
    state.counters["fsync_share_pct"] = removal > 0 ? 100.0 * syncSeconds / removal : 0.0;
    state.counters["engine_share_pct"] = removal > 0 ? 100.0 * engineSeconds / removal : 0.0;
    state.counters["fsyncs_per_message"] = deleted > 0 ? double(syncs) / deleted : 0.0;
    state.counters["purge_fsyncs_per_message"] = purged > 0 ? double(purgeSyncs) / purged : 0.0;
}
BENCHMARK(BM_FreeSpaceThroughTheStandIn)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
