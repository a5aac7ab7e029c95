// The review window over a plan of 100,000 messages, drawn by the real screens in a window
// (offscreen unless a platform is given; software drawing unless a backend is given):
//   OpenWindow         from showing the window to its first picture; rss_MB is the process's
//                      resident size with the window open
//   FacetChange        a folder pill clicked and clicked again: the result worked out again from
//                      the whole plan, the list, pills and counts brought up to date and drawn
//   ScrollTopToBottom  the list scrolled page by page from the top to the bottom, each page
//                      drawn
//   DOVANE_REVIEW_BENCH_MESSAGES  messages in the plan (default 100000)
#include "bench/PeakMemory.h"
#include "bench/QuickScreen.h"
#include "model/Model.h"
#include "ui/ModelSingleton.h"
#include "ui/freespace/FreeReviewWindow.h"
#include "ui/freespace/ReviewFilters.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(Dovane_UiPlugin)

namespace {

int messageCount() {
    const int n = qEnvironmentVariableIntValue("DOVANE_REVIEW_BENCH_MESSAGES");
    return n > 0 ? n : 100000;
}

// Two accounts, 60 folders, the years 2012 to 2026 and six labels, read and old enough that no
// keep rule holds a message back.
Cleanup::MultiPlan bigPlan(int n) {
    Cleanup::MultiPlan mp;
    mp.plan.eligible.reserve(n);
    const QStringList labels{"Clients", "Travel", "Invoices", "Family", "Projects", "Receipts"};
    for (int i = 0; i < n; ++i) {
        Cleanup::Candidate c;
        c.meta.path = QStringLiteral("acc%1/f%2/%3.eml").arg(i % 2).arg(i % 60).arg(i);
        c.meta.outlookID = QString::number(i + 1);
        c.meta.account = i % 2 ? QStringLiteral("ana@example.org") : QStringLiteral("Lucru");
        c.meta.folder =
            i % 60 ? QStringLiteral("Projects/Folder %1").arg(i % 60) : QStringLiteral("Inbox");
        c.meta.categories = {labels[i % labels.size()]};
        c.meta.received = QStringLiteral("%1-%2-%3 10:00:00")
                              .arg(2012 + i % 15)
                              .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                              .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        c.meta.subject = QStringLiteral("Message number %1 about the harbour bridge").arg(i);
        c.bytes = 20000 + i % 50000;
        mp.rootOf.insert(c.meta.outlookID, QStringLiteral("/nowhere/Dovane-Export/"));
        mp.plan.eligible.append(c);
    }
    return mp;
}

struct Fixture {
    QTemporaryDir home;
    std::unique_ptr<Model> model;
    QQmlEngine engine;

    Fixture() {
        qputenv("DOVANE_HOME", home.path().toUtf8());
        model = std::make_unique<Model>();
        model->setMode(AppMode::advanced); // every pill group shows
        model->cleanup()->reviewPlanned(bigPlan(messageCount()), {}, {});
        engine.addImportPath(QStringLiteral("qrc:/"));
        Ui::provideModel(engine, *model);
    }
};

void OpenWindow(benchmark::State& state) {
    Fixture f;
    double rss = 0;
    for (auto _ : state) {
        FreeReviewWindow review(f.engine, *f.model);
        review.show();
        QCoreApplication::processEvents(); // the window's size reaches its content as an event
        review.window().window()->grabWindow();
        state.PauseTiming();
        rss = double(bench_memory::statusKb("VmRSS:")) / 1024.0;
        state.ResumeTiming();
    }
    state.counters["rss_MB"] = rss;
    state.counters["messages"] = double(f.model->cleanup()->picked().listed.size());
}
BENCHMARK(OpenWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void FacetChange(benchmark::State& state) {
    Fixture f;
    FreeReviewWindow review(f.engine, *f.model);
    review.show();
    QQuickWindow* window = review.window().window();
    QCoreApplication::processEvents(); // the window's size reaches its content as an event
    window->grabWindow();
    auto* filters = window->findChild<ReviewFilters*>(QStringLiteral("filters"));
    if (!filters) {
        state.SkipWithError("no filter panel");
        return;
    }
    for (auto _ : state) {
        filters->toggle(QStringLiteral("folder"), QStringLiteral("Inbox"));
        window->grabWindow();
    }
    state.counters["listed"] = double(f.model->cleanup()->picked().listed.size());
}
BENCHMARK(FacetChange)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// One pass from the top to the bottom, a page at a time.
void ScrollTopToBottom(benchmark::State& state) {
    Fixture f;
    FreeReviewWindow review(f.engine, *f.model);
    review.show();
    QQuickWindow* window = review.window().window();
    QCoreApplication::processEvents(); // the window's size reaches its content as an event
    window->grabWindow();
    QQuickItem* list = bench_screens::named(window->contentItem(), QStringLiteral("reviewRows"));
    if (!list) {
        state.SkipWithError("no list");
        return;
    }
    bench_screens::scrollTopToBottom(state, *list, [window] { window->grabWindow(); });
    state.counters["rss_MB"] = double(bench_memory::statusKb("VmRSS:")) / 1024.0;
}
BENCHMARK(ScrollTopToBottom)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    return bench_screens::runBenchmarks(argc, argv);
}
