// The scan result of a plan of 20,000 folders in one account, every level open, drawn by the real
// screen in a window (offscreen unless a platform is given; software drawing unless a backend is
// given):
//   FirstPicture   building the screen and drawing its first picture
//   ScrollTopToBottom  the list scrolled page by page from the top to the bottom, each page
//                  drawn
//   DOVANE_READY_BENCH_FOLDERS  folders in the plan (default 20000)
#include "bench/QuickScreen.h"

#include <benchmark/benchmark.h>

#include <QQuickItem>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(Dovane_UiPlugin)

namespace {

int folderCount() {
    const int n = qEnvironmentVariableIntValue("DOVANE_READY_BENCH_FOLDERS");
    return n > 0 ? n : 20000;
}

// Top folders of 24 subfolders each, every subfolder with 4 of its own.
LabelPlan bigPlan(int folders) {
    QList<LNode> nodes;
    int top = -1;
    int mid = -1;
    for (int i = 0; i < folders; ++i) {
        LNode n;
        n.id = QString::number(i + 1);
        n.acc = QStringLiteral("ana@example.org");
        n.own = i % 97;
        if (i % 125 == 0) {
            top = i;
            n.name = QStringLiteral("Project %1").arg(i / 125);
        } else if ((i - top) % 5 == 1) {
            mid = i;
            n.parent = QString::number(top + 1);
            n.name = QStringLiteral("Client %1").arg(i);
        } else {
            n.parent = QString::number(mid + 1);
            n.name = QStringLiteral("Year %1").arg(2000 + i % 25);
        }
        nodes.append(n);
    }
    LabelPlan plan(nodes);
    plan.applyDefaults();
    return plan;
}

struct Screen : bench_screens::QuickScreen {
    explicit Screen(Model& model) : QuickScreen(model, 820, 640) {}
    // Builds the scan result into the window and draws it once.
    void build() {
        QuickScreen::build("ReadyView { width: 820; height: 640 }");
        draw();
    }
    QQuickItem* list() const { return view->findChild<QQuickItem*>(QStringLiteral("folderList")); }
};

struct Fixture {
    QTemporaryDir home;
    std::unique_ptr<Model> model;
    std::unique_ptr<Screen> screen;

    Fixture() {
        qputenv("DOVANE_HOME", home.path().toUtf8());
        model = std::make_unique<Model>();
        model->labeling()->setPlan(bigPlan(folderCount()));
        model->labeling()->setCollapsedNodes({});
        model->labeling()->setReadyAcc(QStringLiteral("ana@example.org"));
        QCoreApplication::processEvents(); // the listed rows
        screen = std::make_unique<Screen>(*model);
    }
};

void FirstPicture(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        f.screen->build();
        state.PauseTiming();
        f.screen->view.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(f.model->labeling()->choice()->rowsModel()->count());
}
BENCHMARK(FirstPicture)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// One pass from the top to the bottom, a page at a time.
void ScrollTopToBottom(benchmark::State& state) {
    Fixture f;
    f.screen->build();
    bench_screens::scrollTopToBottom(state, *f.screen->list(), [&] { f.screen->draw(); });
    state.counters["rows"] = double(f.model->labeling()->choice()->rowsModel()->count());
}
BENCHMARK(ScrollTopToBottom)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    return bench_screens::runBenchmarks(argc, argv);
}
