// The archive model on an export folder, as the archive window drives it: the index built from
// nothing and brought up to date with nothing changed, the first page of a search for a
// frequent and for a rare word, every result path, and the marking of a large body.
//   DOVANE_ARCHIVE_BENCH_ROOT      the export folder (archive_peers.py makes one of 100,000
//                                  messages from the demo mailbox)
//   DOVANE_ARCHIVE_BENCH_FREQUENT  a word most messages hold (default "dolor")
//   DOVANE_ARCHIVE_BENCH_RARE      a word one message holds (default "73519")
// DOVANE_HOME decides where the index lives.
#include "archive/ArchiveHighlight.h"
#include "archive/ArchiveModel.h"
#include "bench/archive/EventWait.h"
#include "mail/IndexStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using bench_archive::waitFor;

QString setting(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return QString::fromLocal8Bit(value && *value ? value : fallback);
}

QString exportRoot() {
    const QString root = setting("DOVANE_ARCHIVE_BENCH_ROOT", "");
    return root.isEmpty() || root.endsWith(u'/') ? root : root + u'/';
}

bool idle(const ArchiveModel& model) {
    return !model.indexing() && !model.searching();
}

// A model showing the export, its index up to date and its first page listed.
ArchiveModel& shown() {
    static ArchiveModel* model = [] {
        auto* m = new ArchiveModel;
        m->choose({exportRoot(), QStringLiteral("bench")}, false);
        waitFor([m] { return idle(*m) && m->stats(); });
        return m;
    }();
    return *model;
}

bool haveExport(benchmark::State& state) {
    if (!exportRoot().isEmpty()) return true;
    state.SkipWithError("DOVANE_ARCHIVE_BENCH_ROOT names no export");
    return false;
}

void BM_ModelBuild(benchmark::State& state) {
    if (!haveExport(state)) return;
    for (auto _ : state) {
        MailIndex::removeIndexFiles(
            MailIndex::indexPath(QFile::encodeName(exportRoot()).toStdString()));
        ArchiveModel model;
        model.choose({exportRoot(), QStringLiteral("bench")}, false);
        state.SetIterationTime(waitFor([&] { return !model.indexing(); }));
        state.counters["messages"] = double(model.indexTotal());
    }
}

void BM_NoChangeUpdate(benchmark::State& state) {
    if (!haveExport(state)) return;
    ArchiveModel& model = shown();
    for (auto _ : state) {
        model.startIndex();
        state.SetIterationTime(waitFor([&] { return !model.indexing(); }));
        waitFor([&] { return idle(model); });
    }
}

void firstPage(benchmark::State& state, const char* variable, const char* fallback) {
    if (!haveExport(state)) return;
    ArchiveModel& model = shown();
    const QString word = setting(variable, fallback);
    for (auto _ : state) {
        model.setQuery(word);
        model.reload();
        state.SetIterationTime(waitFor([&] { return !model.searching(); }));
    }
    state.counters["hits"] = double(model.matchCount().value_or(-1));
    state.counters["rows"] = double(model.rows().size());
    state.SetLabel(word.toStdString());
}

void BM_FirstPageFrequentWord(benchmark::State& state) {
    firstPage(state, "DOVANE_ARCHIVE_BENCH_FREQUENT", "dolor");
}

void BM_FirstPageRareWord(benchmark::State& state) {
    firstPage(state, "DOVANE_ARCHIVE_BENCH_RARE", "73519");
}

void BM_AllResultPaths(benchmark::State& state) {
    if (!haveExport(state)) return;
    ArchiveModel& model = shown();
    model.setQuery({});
    model.reload();
    waitFor([&] { return !model.searching(); });
    qsizetype count = 0;
    for (auto _ : state) {
        std::optional<QStringList> paths;
        model.allResultPaths([&](const QStringList& all) { paths = all; });
        state.SetIterationTime(waitFor([&] { return paths.has_value(); }));
        count = paths->size();
    }
    state.counters["paths"] = double(count);
}

// A mail body just under `bytes` UTF-8 bytes: paragraphs of words in tags, with entities, where
// one word in eight is `frequent`.
QString body(qsizetype bytes, const QString& frequent, bool html) {
    const QStringList words = {QStringLiteral("lorem"),     QStringLiteral("ipsum"),
                               QStringLiteral("mulțumesc"), QStringLiteral("pentru"),
                               QStringLiteral("răspuns"),   QStringLiteral("façade"),
                               QStringLiteral("tempor"),    frequent};
    QString out;
    qsizetype utf8 = 0;
    for (int i = 0; utf8 < bytes - 200; ++i) {
        QString piece;
        if (html && i % 12 == 0) piece += QStringLiteral("<p class=\"x\"><b>");
        piece += words[i % words.size()];
        piece += html && i % 12 == 5 ? QStringLiteral("</b>&nbsp;&amp; ") : QStringLiteral(" ");
        if (html && i % 12 == 11) piece += QStringLiteral("</p>\n");
        out += piece;
        utf8 += piece.toUtf8().size();
    }
    return out;
}

// Arg 0: a frequent term, marked 800 times; 1: a term the body lacks, so every piece of text
// is folded and searched.
void BM_HighlightHtml(benchmark::State& state) {
    const QString frequent = setting("DOVANE_ARCHIVE_BENCH_FREQUENT", "dolor");
    const QString term = state.range(0) == 0 ? frequent : QStringLiteral("absent");
    const QString html = body(ArchiveHighlight::maxHtmlBytes - 1000, frequent, true);
    qsizetype marks = 0;
    for (auto _ : state)
        marks = archiveHighlightHTML(html, {term}).count(QStringLiteral("<mark "));
    state.counters["bytes"] = double(html.toUtf8().size());
    state.counters["marks"] = double(marks);
}

void BM_HighlightPlain(benchmark::State& state) {
    const QString term = setting("DOVANE_ARCHIVE_BENCH_FREQUENT", "dolor");
    const QString text = body(ArchiveHighlight::maxPlainBytes - 1000, term, false);
    qsizetype marks = 0;
    for (auto _ : state)
        marks = archiveHighlight(text, {term}).marks.size();
    state.counters["bytes"] = double(text.toUtf8().size());
    state.counters["marks"] = double(marks);
}

BENCHMARK(BM_ModelBuild)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_NoChangeUpdate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FirstPageFrequentWord)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FirstPageRareWord)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_AllResultPaths)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_HighlightHtml)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HighlightPlain)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
