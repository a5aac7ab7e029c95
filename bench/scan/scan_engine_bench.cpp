// The engine's scan of the demo mailbox (about 4,000 messages in three accounts), run as the
// program runs it: the stand-in engine as a child process writing scan.tsv and progress.txt.
//   DOVANE_SCAN_BENCH_DIR  where the mailbox and the support folder live
//                          (default /tmp/dovane-scan-bench); the mailbox is generated once.
// FirstScan forgets the engine's id tables before each run, so every message is seen for the
// first time, as on the first scan of a mailbox; Rescan scans a mailbox it knows.
#include "bench/BenchPaths.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

QString workDir() {
    const QString dir = qEnvironmentVariable("DOVANE_SCAN_BENCH_DIR");
    return dir.isEmpty() ? QStringLiteral("/tmp/dovane-scan-bench") : dir;
}
QString mailbox() {
    return workDir() + QStringLiteral("/Mailbox");
}
QString support() {
    return workDir() + QStringLiteral("/home/Library/Application Support/Dovane/");
}

QString run(const QStringList& arguments) {
    QProcess engine;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DOVANE_HOME"), workDir() + QStringLiteral("/home"));
    env.insert(QStringLiteral("DOVANE_MAILBOX"), mailbox());
    env.remove(QStringLiteral("DOVANE_FAULTS"));
    engine.setProcessEnvironment(env);
    engine.start(bench_paths::inBuild("libexec/dovane/osascript"),
                 QStringList{bench_paths::inBuild("share/dovane/engine.applescript")} + arguments);
    engine.waitForFinished(-1);
    return QString::fromUtf8(engine.readAllStandardOutput());
}

// The account names, joined as the scan takes them; generates the mailbox on first use.
const QString& accounts() {
    static const QString joined = [] {
        if (!QDir(mailbox()).exists()) {
            QDir().mkpath(workDir());
            QProcess::execute(
                QStringLiteral("python3"),
                {bench_paths::inSource("tools/demo/make_demo_mailbox.py"), mailbox()});
        }
        QDir().mkpath(support());
        const QString file = support() + QStringLiteral("accounts.txt");
        if (!run({QStringLiteral("accounts"), file}).startsWith(QLatin1String("OK")))
            return QString();
        QFile names(file);
        names.open(QIODevice::ReadOnly);
        return QString::fromUtf8(names.readAll()).trimmed().replace(u'\n', u'|');
    }();
    return joined;
}

void scan(benchmark::State& state) {
    const QString answer = run({QStringLiteral("scan"), support() + QStringLiteral("progress.txt"),
                                support() + QStringLiteral("scan.tsv"), accounts()});
    if (!answer.startsWith(QLatin1String("OK"))) state.SkipWithError("the scan failed");
}

void FirstScan(benchmark::State& state) {
    if (accounts().isEmpty()) state.SkipWithError("no demo mailbox");
    for (auto _ : state) {
        state.PauseTiming();
        for (const char* table : {"/ids.tsv", "/messages.tsv"})
            QFile::remove(mailbox() + QLatin1String(table));
        state.ResumeTiming();
        scan(state);
    }
}
BENCHMARK(FirstScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void Rescan(benchmark::State& state) {
    if (accounts().isEmpty()) state.SkipWithError("no demo mailbox");
    scan(state); // the ids are known from here on
    for (auto _ : state)
        scan(state);
}
BENCHMARK(Rescan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
