// Parse throughput (MB/s) of the generated corpus, split into text-heavy and
// attachment-heavy messages. MAIL_CORPUS_DIR overrides the corpus folder.
#include "mail/MailParse.h"
#include "tests/support/BuildTree.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Whole messages held in memory, so that the timed loops measure parsing and no file reading.
struct Corpus {
    std::vector<std::string> textHeavy;
    std::vector<std::string> attachmentHeavy;
};

// Binary mode keeps the bytes as they are on disk, which the sizes and the MB/s rely on. A file
// that cannot be opened gives an empty string.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A message is attachment-heavy when its attachments hold at least half of its bytes.
const Corpus& corpus() {
    static const Corpus c = [] {
        Corpus c;
        const char* env = std::getenv("MAIL_CORPUS_DIR");
        std::filesystem::path dir =
            env ? env : std::string(testing_support::buildTree()) + "/bench/mail/corpus";
        // Only .eml files directly in the folder are taken, and a message the parser refuses is
        // left out of both groups.
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.path().extension() != ".eml") continue;
            std::string data = readFile(entry.path());
            auto m = MailParse::parseData(data);
            if (!m) continue;
            // Doubling the sum avoids a fraction: in a message of 1000 bytes, attachments of 500
            // make it attachment-heavy and 499 do not.
            int64_t attached = 0;
            for (const auto& a : m->attachments)
                attached += a.size;
            (attached * 2 >= static_cast<int64_t>(data.size()) ? c.attachmentHeavy : c.textHeavy)
                .push_back(std::move(data));
        }
        return c;
    }();
    return c;
}

void parseAll(benchmark::State& state, const std::vector<std::string>& messages) {
    int64_t bytes = 0;
    for (const auto& m : messages)
        bytes += static_cast<int64_t>(m.size());
    // One iteration parses the whole group, so the bytes processed are the group's total times the
    // iterations. DoNotOptimize keeps the unused results from letting the compiler drop the work.
    for (auto _ : state)
        for (const auto& m : messages)
            benchmark::DoNotOptimize(MailParse::parseData(m));
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["messages"] = static_cast<double>(messages.size());
}

void BM_ParseTextHeavy(benchmark::State& state) {
    parseAll(state, corpus().textHeavy);
}
void BM_ParseAttachmentHeavy(benchmark::State& state) {
    parseAll(state, corpus().attachmentHeavy);
}

// With no iteration count given, the library repeats each group until the timing is steady enough
// for it.
BENCHMARK(BM_ParseTextHeavy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseAttachmentHeavy)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
