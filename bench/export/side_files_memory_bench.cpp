// Peak memory while the program reads a 200 MB side file: the registry during a resume's
// reconciliation, the engine's metadata while finishing, MANIFEST.csv in the light check at
// start-up, history.tsv; and through the real model, the continuation of a paused export whose
// names file is that large, and the program's start-up with a history.tsv or a state.plist that
// large. Each runs once; "peak_MB" is the process's peak resident size during the run (reset just
// before it), "grown_MB" how far above the resident size before it.
//   DOVANE_SIDE_FILES_BENCH_DIR  where the files are made (default: a new temporary folder)
#include "bench/PeakMemory.h"
#include "export/ExportCheck.h"
#include "export/Exporter.h"
#include "export/PausedExport.h"
#include "export/Reconcile.h"
#include "foundation/History.h"
#include "foundation/Paths.h"
#include "freespace/CleanupMeta.h"
#include "model/Model.h"
#include "tests/support/DesktopDoubles.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>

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

// Runs `read` once with the peak resident size reset before it.
void measure(benchmark::State& state, const QString& prepared, const std::function<void()>& read) {
    if (prepared.isEmpty()) {
        state.SkipWithError("the file could not be made");
        return;
    }
    bench_memory::measure(state, read);
}

// Runs the event loop until `done` answers true or a minute passed; false on the time-out.
bool runUntil(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer poll, limit;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] { loop.exit(1); });
    poll.start(10);
    limit.start(60000);
    return done() || loop.exec() == 0;
}

// The desktop replaced as the tests replace it, the volumes of the files roomy, for a model.
struct Desktop : DesktopDoubles {
    Desktop() : DesktopDoubles(base() + "/realhome") {
        for (const QString& folder : {base(), Paths::staging()})
            volumes.mount(folder, {50'000'000'000, QStringLiteral("ext4")});
    }
};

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

// A paused export whose copy stopped, continued through the model: reconciliation, the names
// applied, check 1, the summary files (the engine's metadata joined with the names), the copy and
// check 2. Its names file names the staged messages over and over, each time under another final
// name. It runs before history.tsv is made large.
void BM_ResumeWithNames(benchmark::State& state) {
    Paths::ensure();
    const QString name = QStringLiteral("Dovane-Export_2026-01-02_1000");
    const QString root = Paths::staging() + name + u'/';
    QDir(root).removeRecursively();
    for (int i = 0; i < kStagedMessages; ++i) {
        QFile file(root + "acc/Inbox/" + QString::number(i) + ".eml");
        QDir().mkpath(QFileInfo(file).path());
        if (file.open(QIODevice::WriteOnly)) file.write(message(i));
    }
    const QByteArray folder = QFile::encodeName(root) + "acc/Inbox/";
    QFile meta(root + Reconcile::engineMetaFile);
    bool described = meta.open(QIODevice::WriteOnly);
    for (int i = 0; described && i < kStagedMessages; ++i)
        described = meta.write(folder + '\t' + QByteArray::number(i) +
                               "\tWork\t12\tInbox\t1\t0\t\t2024-05-02 10:15\tA subject\n") > 0;
    meta.close();
    const bool made = described && fill(root + Reconcile::namesFile, {}, [&](qint64 i) {
                          return folder + '\t' + QByteArray::number(i % kStagedMessages) +
                                 "\tA subject line " + QByteArray::number(i) + ".eml\n";
                      });
    PausedExport p;
    p.name = name;
    p.stagingRoot = root;
    p.destId = QStringLiteral("custom");
    p.destPath = base() + "/Dest/";
    p.n = kStagedMessages;
    p.reason = QStringLiteral("copy");
    QDir().mkpath(p.destPath);
    const bool recorded = p.save();
    Desktop desktop;
    Model model;
    model.startUp();
    runUntil([&] { return model.startedUp(); });
    measure(state, made && recorded ? root : QString(), [&] {
        model.exportRun()->resumeExport();
        const bool done = runUntil([&] { return model.step() == Step::exportDone; });
        state.counters["files"] = done ? model.exportRun()->exportResult().files : -1;
    });
}
BENCHMARK(BM_ResumeWithNames)->Iterations(1)->Unit(benchmark::kSecond);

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

// The program's start-up, up to the point where it is ready, over the 200 MB history.tsv that
// BM_HistoryStreamed made.
void BM_StartUpWithHistory(benchmark::State& state) {
    Desktop desktop;
    measure(state, QFileInfo(Paths::history()).size() >= kFileBytes ? Paths::history() : QString(),
            [&] {
                Model model;
                model.startUp();
                state.counters["ready"] = runUntil([&] { return model.startedUp(); }) ? 1 : 0;
                state.counters["exports"] = double(model.exports()->earlierExports().size());
            });
}
BENCHMARK(BM_StartUpWithHistory)->Iterations(1)->Unit(benchmark::kSecond);

// The program's start-up over a valid 200 MB state.plist (the history made small again).
void BM_StartUpWithSettings(benchmark::State& state) {
    QFile::remove(Paths::history());
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
                            "version=\"1.0\">\n<dict>\n";
    bool made = fill(Paths::state(), head, [](qint64 i) {
        return "<key>k" + QByteArray::number(i) + "</key><string>" + QByteArray(80, 'v') +
               "</string>\n";
    });
    QFile file(Paths::state());
    made = made && file.open(QIODevice::Append) && file.write("</dict>\n</plist>\n") > 0;
    file.close();
    Desktop desktop;
    measure(state, made ? Paths::state() : QString(), [&] {
        Model model;
        model.startUp();
        state.counters["ready"] = runUntil([&] { return model.startedUp(); }) ? 1 : 0;
    });
    QFile::remove(Paths::state());
}
BENCHMARK(BM_StartUpWithSettings)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    // The model needs an application object; the screens are never shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
