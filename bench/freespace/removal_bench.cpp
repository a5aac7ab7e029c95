// Removing 10,000 exported messages from the real stand-in engine's mailbox, in batches of 25
// with their content samples, as the free-space run does: the time per message and the share of
// it spent waiting for the ledger and the write-ahead log to reach the disk (fsync), beside the
// share spent waiting for the engine.
//   DOVANE_REMOVAL_BENCH_N    messages (default 10000)
//   DOVANE_REMOVAL_BENCH_DIR  where the mailbox and the export are made (default: a new
//                             temporary folder); they are made again for every run, since a
//                             run empties the mailbox
#include "bench/BenchPaths.h"
#include "bench/freespace/BenchExport.h"
#include "freespace/EngineGateway.h"
#include "freespace/RemovalRun.h"
#include "platform/FileOps.h"
#include "platform/Install.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <type_traits>

namespace {

int messageCount() {
    const char* n = std::getenv("DOVANE_REMOVAL_BENCH_N");
    return n && *n ? std::atoi(n) : 10000;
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

void BM_RemovalThroughTheStandIn(benchmark::State& state) {
    const int n = messageCount();
    QTemporaryDir temporary;
    const QString base = qEnvironmentVariable("DOVANE_REMOVAL_BENCH_DIR", temporary.path());
    platform::setInstallPrefix(bench_paths::buildTree());
    double seconds = 0, syncSeconds = 0, engineSeconds = 0;
    int deleted = 0, syncs = 0, runs = 0;
    QString kept; // the first message the run kept, with its reason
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
                candidates.append({m, bytes, sha});
            });
        if (!made) return state.SkipWithError("the export could not be made");
        TimedEngine gateway;
        TimedSync files;
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        const Cleanup::Execution e = Cleanup::execute(root, candidates, gateway, 25, true);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        state.PauseTiming();
        syncSeconds += std::chrono::duration<double>(files.spent).count();
        engineSeconds += std::chrono::duration<double>(gateway.spent).count();
        syncs += files.syncs;
        if (!e.error) {
            deleted += e.outcome.deleted;
            if (!e.outcome.skipped.isEmpty())
                kept = e.outcome.skipped.front().path + ": " +
                       Cleanup::reasonText(e.outcome.skipped.front().reason);
        } else {
            kept = "the run failed";
        }
        QDir(dir).removeRecursively();
        state.ResumeTiming();
    }
    if (!kept.isEmpty()) state.SkipWithError(("a message was kept: " + kept).toUtf8().constData());
    state.counters["messages"] = double(n);
    state.counters["ms_per_message"] = deleted > 0 ? 1000.0 * seconds / deleted : 0.0;
    state.counters["fsync_share_pct"] = seconds > 0 ? 100.0 * syncSeconds / seconds : 0.0;
    state.counters["engine_share_pct"] = seconds > 0 ? 100.0 * engineSeconds / seconds : 0.0;
    state.counters["fsyncs_per_message"] = deleted > 0 ? double(syncs) / deleted : 0.0;
}
BENCHMARK(BM_RemovalThroughTheStandIn)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
