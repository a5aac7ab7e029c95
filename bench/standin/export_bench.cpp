// The stand-in engine exporting every folder of the demo mailbox (4,000 messages) to a fresh
// staging folder, as the program starts it: one engine process per run, wall time.
//   DOVANE_EXPORT_BENCH_DIR  where the base folder and the mailbox live
//                            (default: a new temporary folder, removed at the end)
#include "bench/BenchPaths.h"
#include "standin/Mailbox.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct Setup {
    QString base;    // DOVANE_HOME of the engine
    QString mailbox; // its mailbox
    QString list;    // export.tsv naming every folder
    qint64 messages = 0;
    QString error;
};

const Setup& setup() {
    static QTemporaryDir temporary;
    static const Setup s = [] {
        Setup out;
        const QString dir = qEnvironmentVariable("DOVANE_EXPORT_BENCH_DIR", temporary.path());
        out.base = QDir(dir).absolutePath();
        out.mailbox = out.base + QStringLiteral("/Mailbox");
        out.list = out.base + QStringLiteral("/export.tsv");
        if (!QDir(out.mailbox).exists() &&
            QProcess::execute(
                QStringLiteral("python3"),
                {bench_paths::inSource("tools/demo/make_demo_mailbox.py"), out.mailbox}) != 0) {
            out.error = QStringLiteral("the demo mailbox could not be made");
            return out;
        }
        // Opening the mailbox once hands out the ids, which the program's scan would have done.
        Mailbox box(out.mailbox);
        QByteArray lines;
        for (const Mailbox::Folder& f : box.folders()) {
            lines += "E\t" + f.id.toUtf8() + "\trecv\t" + f.pathText().toUtf8() + "\t0\n";
            out.messages += box.messagesIn(f.id).size();
        }
        QFile file(out.list);
        if (!box.save() || !file.open(QIODevice::WriteOnly) || file.write(lines) != lines.size())
            out.error = QStringLiteral("the export list could not be written");
        return out;
    }();
    return s;
}

void BM_ExportDemoMailbox(benchmark::State& state) {
    const Setup& s = setup();
    if (!s.error.isEmpty()) {
        state.SkipWithError(s.error.toUtf8().constData());
        return;
    }
    const QString root = s.base + QStringLiteral("/staging/Dovane-Export_bench/");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DOVANE_HOME"), s.base);
    env.insert(QStringLiteral("DOVANE_MAILBOX"), s.mailbox);
    env.remove(QStringLiteral("DOVANE_FAULTS"));
    env.remove(QStringLiteral("DOVANE_EXPORT"));
    for (auto _ : state) {
        state.PauseTiming();
        QDir(root).removeRecursively();
        QProcess engine;
        engine.setProcessEnvironment(env);
        state.ResumeTiming();
        engine.start(bench_paths::inBuild("libexec/dovane/osascript"),
                     {bench_paths::inBuild("share/dovane/engine.applescript"),
                      QStringLiteral("export"), s.base + QStringLiteral("/progress.txt"), root,
                      QStringLiteral("0:0"), s.list, QStringLiteral("1000")});
        engine.waitForFinished(-1);
        state.PauseTiming();
        const QString answer = QString::fromUtf8(engine.readAllStandardOutput());
        const QString expected = QStringLiteral("OK\t%1\t0\t").arg(s.messages);
        if (!answer.startsWith(expected)) {
            state.SkipWithError(("unexpected answer: " + answer.left(80)).toUtf8().constData());
            break;
        }
        state.ResumeTiming();
    }
    state.counters["messages"] = double(s.messages);
}

BENCHMARK(BM_ExportDemoMailbox)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
