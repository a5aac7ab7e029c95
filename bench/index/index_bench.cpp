// The archive index at export scale: full build, no-change update, search latency by query
// kind, and the integrity checks that every writer open runs.
//   DOVANE_INDEX_BENCH_N   messages in the generated export (default 20000)
//   DOVANE_INDEX_BENCH_DIR where the export and the index live (default /tmp/dovane-index-bench)
// The export is generated once per size and reused by later runs.
#include "mail/IndexStore.h"
#include "mail/MailIndex.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Unset or empty means the default of 20000. The number also becomes part of the folder name in
// workDir.
int messageCount() {
    const char* n = std::getenv("DOVANE_INDEX_BENCH_N");
    return n && *n ? std::atoi(n) : 20000;
}

// With the size in the path, exports of different sizes lie side by side and none is mistaken for
// another: 20000 gives /tmp/dovane-index-bench/n20000.
std::string workDir() {
    const char* d = std::getenv("DOVANE_INDEX_BENCH_DIR");
    return std::string(d && *d ? d : "/tmp/dovane-index-bench") + "/n" +
           std::to_string(messageCount());
}

std::string exportRoot() {
    return workDir() + "/Dovane-Export_2024-05-06_1200";
}

// A vocabulary with a few frequent words and a long tail, like mail text.
const std::vector<std::string>& vocabulary() {
    // Built once, from a fixed seed, so every run gets the same words. An export written by an
    // earlier run is reused, and the query words must still be ones it was written with. The ten
    // real words come first because pick favours low indexes.
    static const std::vector<std::string> words = [] {
        std::vector<std::string> out = {"factura", "raport",  "proiect", "intalnire", "contract",
                                        "plata",   "livrare", "oferta",  "comanda",   "buget"};
        std::mt19937 gen(1);
        const std::string letters = "abcdefghijklmnoprstuvz";
        while (out.size() < 6000) {
            std::string w;
            // Lengths run from 3 to 10 letters, so the three-letter prefixes taken in queries can
            // always be cut.
            const int len = 3 + static_cast<int>(gen() % 8);
            for (int i = 0; i < len; ++i)
                w += letters[gen() % letters.size()];
            out.push_back(w);
        }
        return out;
    }();
    return words;
}

std::string pick(std::mt19937& gen) {
    // Zipf-like: small indexes far more often.
    std::uniform_real_distribution<double> u(0, 1);
    // Cubing pushes the draw towards 0: 0.5 becomes 0.125, which is index 749 of 6000. The first
    // ten words take about 12% of all picks, since any draw below about 0.119 lands on them.
    const double x = std::pow(u(gen), 3.0);
    return vocabulary()[static_cast<size_t>(x * (vocabulary().size() - 1))];
}

std::string sentence(std::mt19937& gen, int words) {
    std::string s;
    for (int i = 0; i < words; ++i)
        s += (i ? " " : "") + pick(gen);
    return s;
}

void generateExport() {
    const std::string root = exportRoot();
    // The manifest gets its final name last, so its presence means the export is complete. A run
    // that was cut short leaves only the .tmp name, and the next one writes everything again over
    // the same file names.
    if (fs::exists(root + "/MANIFEST.csv")) return;
    fs::create_directories(root);
    std::mt19937 gen(2024);
    std::ofstream manifest(root + "/MANIFEST.csv.tmp", std::ios::binary);
    manifest << "path,bytes,sha256,message_id\n";
    const int n = messageCount();
    for (int i = 0; i < n; ++i) {
        // Three accounts of 20 folders, filled in turn: message 65 goes to Cont2/Folder1, as 65 %
        // 3 is 2 and 21 % 20 is 1.
        const std::string folder =
            "Cont" + std::to_string(i % 3) + "/Folder" + std::to_string((i / 3) % 20);
        const std::string rel = folder + "/" + std::to_string(100000 + i) + ".eml";
        fs::create_directories(root + "/" + folder);
        const int day = 1 + static_cast<int>(gen() % 28);
        std::string body;
        // Two to seven paragraphs of 40 to 99 words each.
        const int paragraphs = 2 + static_cast<int>(gen() % 6);
        for (int p = 0; p < paragraphs; ++p)
            body += sentence(gen, 40 + gen() % 60) + ".\r\n\r\n";
        // Minutes run from 10 to 59 and so keep two digits. Senders repeat every 97 messages,
        // while the Message-ID is unique and must match the one in the manifest row below.
        std::string text =
            "From: Expeditor " + std::to_string(i % 97) + " <user" + std::to_string(i % 97) +
            "@example.com>\r\nTo: Destinatar <dest@" +
            "example.com>\r\nSubject: " + sentence(gen, 3 + gen() % 5) + "\r\nDate: Mon, " +
            std::to_string(day) + " May 2023 10:" + std::to_string(10 + i % 50) +
            ":00 +0300\r\nMessage-ID: <" + std::to_string(i) + "@bench>\r\nMIME-Version: 1.0\r\n";
        // One message in ten carries an attachment, whose 2000 base64 characters decode to 1500
        // bytes. The body ends in a blank line, so the boundary after it starts on a line of its
        // own.
        if (i % 10 == 0) {
            text += "Content-Type: multipart/mixed; boundary=\"xx\"\r\n\r\n--xx\r\nContent-Type: "
                    "text/plain; charset=utf-8\r\n\r\n" +
                    body +
                    "--xx\r\nContent-Type: application/pdf\r\nContent-Disposition: "
                    "attachment; filename=\"document" +
                    std::to_string(i) + ".pdf\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
                    std::string(2000, 'A') + "\r\n--xx--\r\n";
        } else {
            text += "Content-Type: text/plain; charset=utf-8\r\n\r\n" + body;
        }
        // The unnamed stream closes at the end of this statement, so the message is written out
        // before its manifest row is added.
        std::ofstream(root + "/" + rel, std::ios::binary) << text;
        manifest << rel << "," << text.size() << ",-,<" << i << "@bench>\n";
    }
    // Closing flushes the last rows; renaming first would let the final name appear on an
    // incomplete manifest.
    manifest.close();
    fs::rename(root + "/MANIFEST.csv.tmp", root + "/MANIFEST.csv");
}

// Each benchmark calls this first, as a filter may run any of them alone. The static makes the
// work happen once per process, and DOVANE_HOME is set before the first MailIndex call.
void setUp() {
    static const bool done = [] {
        ::setenv("DOVANE_HOME", (workDir() + "/home").c_str(), 1);
        generateExport();
        return true;
    }();
    (void)done;
}

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void BM_Build(benchmark::State& state) {
    setUp();
    const std::string idx = MailIndex::indexPath(exportRoot());
    MailIndex::BuildResult r;
    for (auto _ : state) {
        // The old index is removed off the clock, so each timed build starts from nothing.
        state.PauseTiming();
        MailIndex::removeIndexFiles(idx);
        state.ResumeTiming();
        r = MailIndex::build(exportRoot());
    }
    state.SetItemsProcessed(state.iterations() * r.indexed);
    state.counters["indexed"] = static_cast<double>(r.indexed);
    state.counters["failed"] = static_cast<double>(r.failed);
}

void BM_NoChangeUpdate(benchmark::State& state) {
    setUp();
    // Untimed: it brings the index up to date, so the timed builds find no changed message.
    MailIndex::build(exportRoot());
    MailIndex::BuildResult r;
    for (auto _ : state)
        r = MailIndex::build(exportRoot());
    state.counters["skipped"] = static_cast<double>(r.skipped);
}

// Query texts of one kind, drawn from the vocabulary the export was written with.
std::vector<std::string> queries(int kind, int count) {
    // Each kind has its own fixed seed, so its queries are the same in every run. They share the
    // bias of pick, so frequent words are searched more often.
    std::mt19937 gen(static_cast<unsigned>(99 + kind));
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        if (kind == 0)
            out.push_back(pick(gen));
        else if (kind == 1)
            out.push_back(pick(gen) + " " + pick(gen));
        else
            out.push_back(pick(gen).substr(0, 3));
    }
    return out;
}

void BM_Search(benchmark::State& state) {
    setUp();
    MailIndex::build(exportRoot());
    const std::vector<std::string> texts = queries(static_cast<int>(state.range(0)), 200);
    std::vector<double> times;
    std::size_t hits = 0;
    for (auto _ : state) {
        // One iteration is the whole batch of 200 queries, so the time the library reports is for
        // the batch; the time of a single query is in the counters.
        for (const std::string& q : texts) {
            const auto start = Clock::now();
            hits += MailIndex::search(exportRoot(), q).size();
            times.push_back(ms(Clock::now() - start));
        }
    }
    // The percentiles are read by position in the sorted times: with 200 of them, p50 is entry 100
    // and p95 is entry 190.
    std::sort(times.begin(), times.end());
    state.counters["p50_ms"] = times[times.size() / 2];
    state.counters["p95_ms"] = times[times.size() * 95 / 100];
    state.counters["hits_per_query"] =
        static_cast<double>(hits) / static_cast<double>(times.size());
    state.SetLabel(state.range(0) == 0 ? "one word" : state.range(0) == 1 ? "two words" : "prefix");
}

// The checks of the writer's open, each on its own, and the whole open.
void BM_OpenChecks(benchmark::State& state) {
    setUp();
    MailIndex::build(exportRoot());
    const std::string idx = MailIndex::indexPath(exportRoot());
    double quick = 0, fts = 0, open = 0;
    for (auto _ : state) {
        sqlite3* db = nullptr;
        // Opened for writing because the full-text check below is phrased as an INSERT, which a
        // read-only connection refuses. It is a command to the fts table and adds no row.
        sqlite3_open_v2(idx.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        auto start = Clock::now();
        sqlite3_exec(db, "PRAGMA quick_check(1)", nullptr, nullptr, nullptr);
        quick += ms(Clock::now() - start);
        start = Clock::now();
        sqlite3_exec(db, "INSERT INTO fts(fts) VALUES('integrity-check')", nullptr, nullptr,
                     nullptr);
        fts += ms(Clock::now() - start);
        // Closed first, so that this connection is not open on the file while openWriter is timed.
        sqlite3_close(db);
        start = Clock::now();
        // The returned value is destroyed at the end of this statement, so its clean-up counts in
        // the time too.
        benchmark::DoNotOptimize(MailIndex::openWriter(idx));
        open += ms(Clock::now() - start);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["quick_check_ms"] = quick / n;
    state.counters["fts_integrity_ms"] = fts / n;
    state.counters["writer_open_ms"] = open / n;
}

BENCHMARK(BM_Build)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_NoChangeUpdate)->Unit(benchmark::kMillisecond)->Iterations(3);
// The arguments are the kinds that queries takes: 0 one word, 1 two words, 2 a prefix.
BENCHMARK(BM_Search)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OpenChecks)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
