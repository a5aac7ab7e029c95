// The history tab over a history.tsv of a million events (about 80 MB), drawn by the real screen
// in a window (offscreen and software drawing unless given):
//   FirstPicture      from building the screen to its first picture showing rows
//   WholeList         from building the list to every row known; "held_MB" is what the process
//                     holds more once it is, "peak_MB" how far above the start it went meanwhile
//   ScrollAnywhere    the list moved to 200 places across the history, each drawn
//   CsvExport         the history saved as CSV; "grown_MB" is the peak above the start
//   ProDigest         the pro dashboard's one read of the history (its months and newest rows)
//   ProOverviewFrame  the pro overview built and drawn once that read is in; then 20 redraws
//                     after model changes, "reads" counting the reads of the file meanwhile
//   StatusRefresh     the status refresh until its events are in; "main_ms" is how long the
//                     call itself holds the window's thread
//   DOVANE_HISTORY_BENCH_EVENTS  events in the history (default 1000000)
#include "bench/QuickScreen.h"
#include "foundation/Paths.h"
#include "freespace/CleanupModel.h"
#include "model/HistoryCsv.h"
#include "model/Model.h"
#include "ui/history/HistoryList.h"
#include "ui/pro/ProHistory.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QQuickItem>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <memory>

Q_IMPORT_QML_PLUGIN(Dovane_UiPlugin)

namespace {

int eventCount() {
    const int n = qEnvironmentVariableIntValue("DOVANE_HISTORY_BENCH_EVENTS");
    return n > 0 ? n : 1000000;
}

// Every event gives a row but the purges, one in eight.
int rowCount() {
    return eventCount() - eventCount() / 8;
}

// A mix of the lines the program writes, stamps a minute apart.
QByteArray line(int i) {
    const QByteArray ts = QDateTime(QDate(2020, 1, 1), QTime(0, 0))
                              .addSecs(qint64(i) * 60)
                              .toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                              .toLatin1();
    const QByteArray n = QByteArray::number(i % 997);
    switch (i % 8) {
    case 0:
        return ts + "\tapply\t" + n + "\t\t\tWork, Home\n";
    case 1:
        return ts + "\tauto\t" + n + "\t\t\tWork\n";
    case 2:
        return ts + "\tscan\t" + n + "\t\n";
    case 3:
        return ts + "\texport\t" + n + "\tDocuments\t/home/ana/Documents/Dovane Exports/E" +
               QByteArray::number(i) + "/\tWork\n";
    case 4:
        return ts + "\tcleanup\t" + n + "\t0\t\tHome\n";
    case 5:
        return ts + "\twarn\tgap\t9\n";
    case 6:
        return ts + "\tlabelRename\tBills\tInvoices\t\tWork\n";
    default:
        return ts + "\tpurge\t" + n + "\t1\n";
    }
}

// The support folder with the history, made once.
const QString& home() {
    static QTemporaryDir dir;
    static const QString path = [] {
        qputenv("DOVANE_HOME", QFile::encodeName(dir.path()));
        QDir().mkpath(QFileInfo(Paths::history()).path());
        QFile file(Paths::history());
        if (file.open(QIODevice::WriteOnly)) {
            QByteArray chunk;
            for (int i = 0; i < eventCount(); ++i) {
                chunk += line(i);
                if (chunk.size() > (1 << 20)) {
                    file.write(chunk);
                    chunk.clear();
                }
            }
            file.write(chunk);
        }
        return dir.path();
    }();
    return path;
}

qint64 statusKb(const char* field) {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& l : status.readAll().split('\n'))
        if (l.startsWith(field)) return l.mid(qstrlen(field)).trimmed().split(' ')[0].toLongLong();
    return -1;
}

bool resetPeak() {
    QFile reset("/proc/self/clear_refs");
    return reset.open(QIODevice::WriteOnly) && reset.write("5") == 1;
}

void waitFor(const std::function<bool()>& done) {
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

struct Screen : bench_screens::QuickScreen {
    explicit Screen(Model& model) : QuickScreen(model, 900, 600) {}
    void build() { QuickScreen::build("HistoryScreen { width: 900; height: 600 }"); }
    HistoryList* rows() const { return view->findChild<HistoryList*>(QStringLiteral("rows")); }
    QQuickItem* list() const { return view->findChild<QQuickItem*>(QStringLiteral("list")); }
};

void FirstPicture(benchmark::State& state) {
    home();
    Model model;
    Screen screen(model);
    int shown = 0;
    for (auto _ : state) {
        screen.build();
        waitFor([&] { return screen.rows()->loaded(); });
        screen.window.grabWindow();
        shown = screen.rows()->count();
        state.PauseTiming();
        screen.view.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows_in_first_picture_list"] = shown;
}
BENCHMARK(FirstPicture)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void StatusRefresh(benchmark::State& state) {
    home();
    Model model;
    double mainMs = 0;
    for (auto _ : state) {
        QElapsedTimer call;
        call.start();
        model.health()->refreshStatus();
        mainMs = std::max(mainMs, double(call.nsecsElapsed()) / 1e6);
        waitFor([&] { return !model.health()->eventsReading(); });
    }
    state.counters["main_ms"] = mainMs;
    state.counters["events"] = double(model.health()->events().size());
}
BENCHMARK(StatusRefresh)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void WholeList(benchmark::State& state) {
    home();
    Model model;
    for (auto _ : state) {
        const qint64 before = statusKb("VmRSS:");
        if (!resetPeak()) {
            state.SkipWithError("the peak resident size cannot be reset here");
            return;
        }
        auto list = std::make_unique<HistoryList>();
        list->setModel(&model);
        waitFor([&] { return list->count() == rowCount(); });
        const int rows = list->count();
        // The rows of a few screens read back, as a scroll leaves them.
        for (int row = 0; row < rows; row += rows / 50)
            list->data(list->index(row), HistoryList::TextRole);
        state.counters["rows"] = rows;
        state.counters["held_MB"] = double(statusKb("VmRSS:") - before) / 1024.0;
        state.counters["peak_MB"] = double(statusKb("VmHWM:") - before) / 1024.0;
    }
}
BENCHMARK(WholeList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void ScrollAnywhere(benchmark::State& state) {
    home();
    Model model;
    Screen screen(model);
    screen.build();
    const int total = rowCount();
    waitFor([&] { return screen.rows()->count() == total; });
    QQuickItem* list = screen.list();
    double longest = 0, sum = 0;
    int frames = 0;
    for (auto _ : state) {
        for (int i = 0; i < 200; ++i) {
            const int row = int(QRandomGenerator::global()->bounded(total));
            QElapsedTimer clock;
            clock.start();
            QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row),
                                      Q_ARG(int, 0 /* ListView.Beginning */));
            screen.window.grabWindow();
            const double ms = double(clock.nsecsElapsed()) / 1e6;
            sum += ms;
            longest = std::max(longest, ms);
            ++frames;
        }
    }
    state.counters["frame_ms_mean"] = sum / frames;
    state.counters["frame_ms_max"] = longest;
}
BENCHMARK(ScrollAnywhere)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void CsvExport(benchmark::State& state) {
    const QString target = home() + "/Dovane-Activitate.csv";
    for (auto _ : state) {
        const qint64 before = statusKb("VmRSS:");
        if (!resetPeak()) {
            state.SkipWithError("the peak resident size cannot be reset here");
            return;
        }
        if (!HistoryCsv::write(target)) state.SkipWithError("the CSV was not written");
        state.counters["grown_MB"] = double(statusKb("VmHWM:") - before) / 1024.0;
        state.counters["file_MB"] = double(QFileInfo(target).size()) / 1e6;
    }
}
BENCHMARK(CsvExport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void ProDigest(benchmark::State& state) {
    home();
    for (auto _ : state) {
        Model model;
        ProHistory& history = ProHistory::of(model);
        waitFor([&] { return history.loaded(); });
        state.counters["rows"] = double(history.digest().rows.size());
    }
}
BENCHMARK(ProDigest)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void ProOverviewFrame(benchmark::State& state) {
    home();
    Model model;
    ProHistory& history = ProHistory::of(model);
    waitFor([&] { return history.loaded(); });
    bench_screens::QuickScreen screen(model, 1180, 720);
    for (auto _ : state) {
        screen.build("ProOverview { width: 1180; height: 720 }");
        screen.window.grabWindow();
        state.PauseTiming();
        screen.view.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    screen.build("ProOverview { width: 1180; height: 720 }");
    const int before = history.reads();
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 20; ++i) {
        model.cleanup()->setSummary(i % 2 ? std::optional(Cleanup::Plan{}) : std::nullopt);
        screen.window.grabWindow();
    }
    state.counters["redraw_ms_mean"] = double(clock.nsecsElapsed()) / 1e6 / 20;
    state.counters["reads"] = history.reads() - before;
}
BENCHMARK(ProOverviewFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    return bench_screens::runBenchmarks(argc, argv);
}
