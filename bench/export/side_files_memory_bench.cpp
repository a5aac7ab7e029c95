// Peak memory while the program reads a 200 MB side file: the registry during a resume's
// reconciliation, the engine's metadata while finishing, MANIFEST.csv in the light check at
// start-up, history.tsv. Each runs once; "peak_MB" is the process's peak resident size during
// the read (reset just before it), "grown_MB" how far above the resident size before it.
//   DOVANE_SIDE_FILES_BENCH_DIR  where the files are made (default: a new temporary folder)
#include "export/ExportCheck.h"
#include "export/Exporter.h"
#include "export/Reconcile.h"
#include "foundation/History.h"
#include "foundation/Paths.h"
#include "freespace/CleanupMeta.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

constexpr qint64 kFileBytes = 200LL * 1000 * 1000;
constexpr int kStagedMessages = 100;

QString base() {
    static QTemporaryDir temporary;
    static const QString dir = [] {
        const QString d =
            QDir(qEnvironmentVariable("DOVANE_SIDE_FILES_BENCH_DIR", temporary.path()))
                .absolutePath();
        qputenv("DOVANE_HOME", QFile::encodeName(d));
        return d;
    }();
    return dir;
}

// Writes lines from `line(i)` until the file holds kFileBytes.
bool fill(const QString& path, const QByteArray& head,
          const std::function<QByteArray(qint64)>& line) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(head) != head.size()) return false;
    QByteArray chunk;
    for (qint64 i = 0, written = head.size(); written < kFileBytes; ++i) {
        chunk += line(i);
        if (chunk.size() < (1 << 20)) continue;
        if (file.write(chunk) != chunk.size()) return false;
        written += chunk.size();
        chunk.clear();
    }
    return file.write(chunk) == chunk.size();
}

QByteArray message(qint64 i) {
    return "From: a@b.example\nSubject: " + QByteArray::number(i) + "\nMessage-ID: <" +
           QByteArray::number(i) + "@b.example>\n\nbody\n";
}

// A staging folder holding a few messages, named by their keys.
QString staging(const QString& name) {
    const QString root = base() + "/staging/" + name + "/";
    for (int i = 0; i < kStagedMessages; ++i) {
        QFile file(root + "acc/Inbox/" + QString::number(i) + ".eml");
        QDir().mkpath(QFileInfo(file).path());
        if (file.open(QIODevice::WriteOnly)) file.write(message(i));
    }
    return root;
}

qint64 statusKb(const char* field) {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ')[0].toLongLong();
    return -1;
}

// Runs `read` once with the peak resident size reset before it.
void measure(benchmark::State& state, const QString& prepared, const std::function<void()>& read) {
    if (prepared.isEmpty()) {
        state.SkipWithError("the file could not be made");
        return;
    }
    for (auto _ : state) {
        QFile reset("/proc/self/clear_refs");
        if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1) {
            state.SkipWithError("the peak resident size cannot be reset here");
            return;
        }
        reset.close();
        const qint64 before = statusKb("VmRSS:");
        read();
        const qint64 peak = statusKb("VmHWM:");
        state.counters["peak_MB"] = double(peak) / 1024.0;
        state.counters["grown_MB"] = double(peak - before) / 1024.0;
    }
}

void BM_RegistryDuringResume(benchmark::State& state) {
    const QString root = staging("Dovane-Export_registry");
    const bool made = fill(root + Reconcile::regFile, {},
                           [](qint64 i) { return QByteArray::number(1000000000 + i) + '\n'; });
    measure(state, made ? root : QString(), [&] {
        const Reconcile::Report r = Reconcile::run(root, false, false);
        state.counters["keys"] = r.keys;
    });
}
BENCHMARK(BM_RegistryDuringResume)->Iterations(1)->Unit(benchmark::kSecond);

void BM_EngineMetadataWhileFinishing(benchmark::State& state) {
    const QString root = staging("Dovane-Export_meta");
    QList<Exporter::Row> rows;
    for (int i = 0; i < kStagedMessages; ++i)
        rows.append({"acc/Inbox/" + QString::number(i) + ".eml", 60, QString(64, u'0'),
                     "<" + QString::number(i) + "@b.example>"});
    const QByteArray dir = QFile::encodeName(root) + "acc/Inbox/";
    const bool made = fill(root + ".dovane-meta.tsv", {}, [&](qint64 i) {
        return dir + '\t' + QByteArray::number(i % 1000000) + "\tWork\t12\tInbox\t1\t0\t\t" +
               "2024-05-02 10:15\tA subject line of a usual length\n";
    });
    measure(state, made ? root : QString(),
            [&] { state.counters["written"] = Cleanup::writeMeta(root, rows) ? 1 : 0; });
}
BENCHMARK(BM_EngineMetadataWhileFinishing)->Iterations(1)->Unit(benchmark::kSecond);

void BM_ManifestInTheLightCheck(benchmark::State& state) {
    const QString root = base() + "/Dest/Dovane-Export_2026-01-01_1000/";
    const bool made = fill(root + "MANIFEST.csv", "path,bytes,sha256,message_id\n", [](qint64 i) {
        return "\"acc/Inbox/" + QByteArray::number(i) + ".eml\",1234," + QByteArray(64, 'a') +
               ",\"<" + QByteArray::number(i) + "@b.example>\"\n";
    });
    measure(state, made ? root : QString(), [&] {
        state.counters["rows"] = ExportCheck::manifestCount(root).value_or(-1);
        benchmark::DoNotOptimize(ExportCheck::lightSync(root, 0));
    });
}
BENCHMARK(BM_ManifestInTheLightCheck)->Iterations(1)->Unit(benchmark::kSecond);

void BM_HistoryStreamed(benchmark::State& state) {
    base();
    Paths::ensure();
    const bool made = fill(Paths::history(), {}, [](qint64 i) {
        return "2026-01-01 "
               "10:00\texport\t12\tDocuments\t/home/u/Dest/Dovane-Export_2026-01-01_1000_" +
               QByteArray::number(i) + "/\tWork\n";
    });
    measure(state, made ? Paths::history() : QString(), [&] {
        qint64 events = 0;
        History::forEach([&](const HistoryEvent&) { ++events; });
        state.counters["events"] = double(events);
    });
}
BENCHMARK(BM_HistoryStreamed)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
