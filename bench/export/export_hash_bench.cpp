// Inspect + SHA-256 of every staged message, check 1 with its manifest, and the deep check of a
// finished export, each against `openssl dgst -sha256` over the same files in the same run. Prints
// the ratios (openssl time / our time) at the end.
//   DOVANE_EXPORT_BENCH_N   messages (default 20000)
//   DOVANE_EXPORT_BENCH_DIR where the export is generated once and reused
//                           (default /tmp/dovane-export-bench)
#include "base/Sha256.h"
#include "export/ExportCheck.h"
#include "export/ExportManifest.h"
#include "export/Exporter.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>

namespace {

// An unset or empty variable gives the default of 20000. The count is also part of the export's
// path, so both come from this one place.
int messageCount() {
    const char* n = std::getenv("DOVANE_EXPORT_BENCH_N");
    return n && *n ? std::atoi(n) : 20000;
}

// The count is in the path, so exports of different sizes lie side by side and a reused one holds
// the number of files this run expects. The path must end with "/", because callers join it to a
// relative path by plain concatenation.
QString exportRoot() {
    const char* d = std::getenv("DOVANE_EXPORT_BENCH_DIR");
    return QString::fromLocal8Bit(d && *d ? d : "/tmp/dovane-export-bench") + "/n" +
           QString::number(messageCount()) + "/Dovane-Export_2026-01-01_1200/";
}

// A message of about `size` bytes: mostly short text mail, some with a base64 attachment.
QByteArray message(int i, int size) {
    QByteArray m = "From: Ana <ana@example.org>\r\nTo: bob@example.org\r\nSubject: Message " +
                   QByteArray::number(i) + "\r\nDate: Mon, 5 Jan 2026 10:00:00 +0200\r\n" +
                   "Message-ID: <" + QByteArray::number(i) + "@example.org>\r\n" +
                   "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"B_1_" +
                   QByteArray::number(i) + "\"\r\n\r\n--B_1_" + QByteArray::number(i) +
                   "\r\nContent-Type: text/plain\r\n\r\n";
    // Seeding with the message number makes the text repeatable: the same number and size give the
    // same bytes in every run.
    std::mt19937 random(i);
    // Whole lines of 78 bytes are added, so the text can pass `size` a little: at 950 bytes with a
    // size of 1000, one more line brings it to 1028, and the closing boundary comes on top.
    while (m.size() < size) {
        QByteArray line(76, 'a');
        for (char& c : line)
            c = char('A' + random() % 26);
        m += line + "\r\n";
    }
    return m + "--B_1_" + QByteArray::number(i) + "--\r\n";
}

struct Export {
    QString root;
    QStringList files; // relative, sorted
};

// Built on the first call and kept for the rest of the run. The list of files is worked out each
// time the program runs, even when the files on disk are reused.
const Export& theExport() {
    static const Export e = [] {
        Export e{exportRoot(), {}};
        std::mt19937 random(20261216);
        std::lognormal_distribution<double> sizes(9.3, 0.9); // median ~11 KB, a long tail
        // The manifest is written after the last message, so finding it means the messages were
        // written before it. A generation that was interrupted earlier leaves none, and the next
        // run writes everything again.
        const bool made = QFile::exists(e.root + "MANIFEST.csv");
        QByteArray manifest = "path,bytes,sha256,message_id\n";
        for (int i = 0; i < messageCount(); ++i) {
            const QString rel = QStringLiteral("Acc/Folder%1/%2.eml").arg(i % 40).arg(i);
            e.files.append(rel);
            // The fixed seed gives message i the same size in every run; the cap keeps a rare draw
            // from the tail at 4,000,000 bytes.
            const int size = std::min(4'000'000, int(sizes(random)));
            if (made) continue;
            const QByteArray m = message(i, size);
            QDir().mkpath(QFileInfo(e.root + rel).path());
            QFile f(e.root + rel);
            if (!f.open(QIODevice::WriteOnly) || f.write(m) != m.size()) std::abort();
            // The size and hash come from the bytes in memory, and the ID repeats the message's
            // own Message-ID header.
            manifest += Exporter::csvEscape(rel).toUtf8() + "," + QByteArray::number(m.size()) +
                        "," + Sha256::hex(m.constData(), size_t(m.size())).c_str() + ",<" +
                        QByteArray::number(i) + "@example.org>\n";
        }
        if (!made) {
            QFile f(e.root + "MANIFEST.csv");
            if (!f.open(QIODevice::WriteOnly) || f.write(manifest) != manifest.size()) std::abort();
        }
        // Text order differs from the order of generation, which the manifest keeps:
        // "Acc/Folder10/10.eml" comes before "Acc/Folder2/2.eml".
        e.files.sort();
        return e;
    }();
    return e;
}

std::map<std::string, double> gSeconds; // fastest iteration of each benchmark

// `emplace` leaves an existing entry alone and reports it as not fresh; the smaller time then
// wins, so 2.1, 1.9 and 2.0 s leave 1.9.
void record(const std::string& name, double seconds) {
    auto [it, fresh] = gSeconds.emplace(name, seconds);
    if (!fresh) it->second = std::min(it->second, seconds);
}

// Fetches the export outside the timed part and reports its own clock reading, so each benchmark
// using it is registered with UseManualTime. `name` is the key by which main finds the time again.
template <class F> void timed(benchmark::State& state, const std::string& name, F work) {
    const Export& e = theExport();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        work(e);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        record(name, took.count());
    }
    state.counters["files"] = double(e.files.size());
}

void BM_InspectAndHash(benchmark::State& state) {
    timed(state, "inspect", [](const Export& e) {
        int valid = 0;
        for (const QString& rel : e.files)
            valid += Exporter::inspectAndHash(e.root + rel).first.valid ? 1 : 0;
        // One message not found valid ends the program, so a run that did less work can't leave a
        // time behind.
        if (valid != e.files.size()) std::abort();
    });
}

// Check 1 of finishing an export, the manifest text included.
void BM_CheckOneAndManifest(benchmark::State& state) {
    timed(state, "check1", [](const Export& e) {
        const ExportManifest::Check check = ExportManifest::check(e.root, e.files);
        const QString manifest = ExportManifest::manifestText(check.rows);
        // The manifest has a header and one line per message: 20000 files must give 20001 line
        // ends.
        if (check.invalid != 0 || manifest.count(u'\n') != e.files.size() + 1) std::abort();
    });
}

void BM_DeepCheck(benchmark::State& state) {
    timed(state, "deep", [](const Export& e) {
        const auto result = ExportCheck::deep(
            e.root, int(e.files.size()), [](double) {}, [] { return false; });
        // Any other state aborts before the time is recorded, so a check that ended early can't
        // pass for a fast one.
        if (result.state != ExportState::of(ExportState::Kind::ok)) std::abort();
    });
}

// openssl dgst over the same files, in batches that fit a command line.
void BM_OpensslDgst(benchmark::State& state) {
    timed(state, "openssl", [](const Export& e) {
        constexpr int batch = 2000;
        // 20000 files take ten runs of openssl, whose process starts count in its time. `mid`
        // shortens the last batch when fewer than 2000 files remain.
        for (qsizetype i = 0; i < e.files.size(); i += batch) {
            QStringList args{"dgst", "-sha256"};
            for (const QString& rel : e.files.mid(i, batch))
                args.append(e.root + rel);
            if (Exporter::run("/usr/bin/openssl", args) != 0) std::abort();
        }
    });
}

BENCHMARK(BM_OpensslDgst)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_InspectAndHash)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CheckOneAndManifest)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DeepCheck)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    theExport(); // generated before any timing
    benchmark::RunSpecifiedBenchmarks();
    const auto ratio = [](const char* ours) {
        // A benchmark left out by a command-line filter has no time, and its line is skipped.
        // Testing with `count` first matters, as `[]` would insert a zero and the division would
        // use it.
        if (!gSeconds.count(ours) || !gSeconds.count("openssl")) return;
        // Above 100 % means our code was faster: 2.0 s for openssl against 0.5 s for ours prints
        // 400 %.
        std::printf("%s vs openssl dgst -sha256: %.0f %%\n", ours,
                    100.0 * gSeconds["openssl"] / gSeconds[ours]);
    };
    ratio("inspect");
    ratio("check1");
    ratio("deep");
    benchmark::Shutdown();
}
