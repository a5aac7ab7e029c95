// The archive window over a large export whose index is already built, drawn by the real screens
// (offscreen unless a platform is given; software drawing unless a backend is given):
//   FirstFrame         from showing a new window on the export to its first picture with rows
//   ScrollTopToBottom  every result scrolled through page by page, each page drawn; at the end
//                      of the rows listed so far the next page is asked for and waited on
//                      (page_ms: from the ask to the grown list drawn, not counted as a frame)
//   DOVANE_ARCHIVE_WINDOW_BENCH_MESSAGES  messages in the export (default 100000), written by the
//                                         program into a temporary folder with its index
#include "archive/ArchiveModel.h"
#include "bench/PeakMemory.h"
#include "bench/QuickScreen.h"
#include "bench/archive/EventWait.h"
#include "platform/OffMain.h"
#include "ui/archive/ArchiveWindow.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(Dovane_UiPlugin)

namespace {

using bench_archive::waitFor;

int messageCount() {
    const int n = qEnvironmentVariableIntValue("DOVANE_ARCHIVE_WINDOW_BENCH_MESSAGES");
    return n > 0 ? n : 100000;
}

// One message of 60 folders, the years 2012 to 2026 and 40 senders; one in five has an
// attachment.
QByteArray messageText(int i) {
    QByteArray text =
        QStringLiteral("From: Sender %1 <s%1@example.org>\r\n"
                       "To: me@example.org\r\n"
                       "Subject: Message number %2 about the harbour bridge\r\n"
                       "Date: %3\r\nMessage-ID: <m%2@example.org>\r\n")
            .arg(i % 40)
            .arg(i)
            .arg(QLocale::c().toString(
                QDateTime(QDate(2012 + i % 15, 1 + i % 12, 1 + i % 28), QTime(10, i % 60)),
                QStringLiteral("ddd, d MMM yyyy HH:mm:ss +0000")))
            .toUtf8();
    const QByteArray body = "The figures of week " + QByteArray::number(i % 52) +
                            " are in; the bridge works go on.\r\n";
    if (i % 5) return text + "\r\n" + body;
    return text +
           "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\n"
           "--b\r\nContent-Type: text/plain\r\n\r\n" +
           body +
           "--b\r\nContent-Type: application/pdf; name=\"plan.pdf\"\r\n"
           "Content-Transfer-Encoding: base64\r\n\r\nJVBERi0xLjQK\r\n--b--\r\n";
}

// The export's folder (ending with "/"): its message files and MANIFEST.csv; "" when a file
// could not be written.
QString writeExport(const QString& base, int n) {
    const QString root = base + QStringLiteral("/Dovane-Export_2026-01-01_0900/");
    QByteArray manifest = "path,bytes,sha256,message_id\n";
    for (int i = 0; i < n; ++i) {
        const QString folder = QStringLiteral("Lucru/Folder %1").arg(i % 60);
        const QString path = folder + QStringLiteral("/%1.eml").arg(i, 6, 10, QChar(u'0'));
        if (i < 60 && !QDir().mkpath(root + folder)) return {};
        const QByteArray text = messageText(i);
        QFile file(root + path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) return {};
        manifest += path.toUtf8() + ',' + QByteArray::number(text.size()) + ",-,-\n";
    }
    QFile file(root + QStringLiteral("MANIFEST.csv"));
    if (!file.open(QIODevice::WriteOnly) || file.write(manifest) != manifest.size()) return {};
    return root;
}

bool idle(const ArchiveModel& model) {
    return !model.indexing() && !model.searching();
}

// The export and its built index, made once for the program's run, and the screens' engine.
struct Fixture {
    QTemporaryDir home;
    QString root;
    std::unique_ptr<Model> model;
    QQmlEngine engine;

    Fixture() {
        qputenv("DOVANE_HOME", home.path().toUtf8());
        model = std::make_unique<Model>();
        engine.addImportPath(QStringLiteral("qrc:/"));
        Ui::provideModel(engine, *model);
        root = writeExport(home.path(), messageCount());
        if (root.isEmpty()) return;
        ArchiveModel indexer;
        indexer.choose({root, QStringLiteral("bench")}, false);
        waitFor([&] { return idle(indexer) && indexer.matchCount().has_value(); });
    }
    ~Fixture() { platform::waitForWorkers(std::chrono::seconds(120)); }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// The window's result list once it shows rows; null while it shows none.
QQuickItem* listedRows(const ArchiveWindow& archive) {
    QQuickWindow* window = archive.window();
    QQuickItem* rows =
        window ? bench_screens::named(window->contentItem(), QStringLiteral("rows")) : nullptr;
    return rows && rows->property("count").toInt() > 0 ? rows : nullptr;
}

void FirstFrame(benchmark::State& state) {
    Fixture& f = fixture();
    if (f.root.isEmpty()) {
        state.SkipWithError("the export could not be written");
        return;
    }
    for (auto _ : state) {
        ArchiveWindow archive(f.engine);
        QElapsedTimer clock;
        clock.start();
        archive.show(f.root);
        waitFor([&] { return listedRows(archive) != nullptr; });
        archive.window()->grabWindow();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        state.PauseTiming();
        state.counters["rss_MB"] = double(bench_memory::statusKb("VmRSS:")) / 1024.0;
        archive.closeWindow();
        platform::waitForWorkers(std::chrono::seconds(120));
        state.ResumeTiming();
    }
    state.counters["messages"] = messageCount();
}
BENCHMARK(FirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void ScrollTopToBottom(benchmark::State& state) {
    Fixture& f = fixture();
    if (f.root.isEmpty()) {
        state.SkipWithError("the export could not be written");
        return;
    }
    ArchiveWindow archive(f.engine);
    archive.show(f.root);
    waitFor([&] { return listedRows(archive) != nullptr; });
    QQuickWindow* window = archive.window();
    QQuickItem* rows = listedRows(archive);
    const auto draw = [window] { window->grabWindow(); };
    ArchiveModel& model = archive.model();
    double pageTotal = 0;
    double pageLongest = 0;
    int pages = 0;
    const auto more = [&] {
        const int before = rows->property("count").toInt();
        if (!model.hasMore()) return false;
        QElapsedTimer clock;
        clock.start();
        model.loadMore(); // what the last row does when it is built; asked once
        waitFor([&] { return !model.hasMore() || rows->property("count").toInt() > before; });
        draw();
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        pageTotal += ms;
        pageLongest = std::max(pageLongest, ms);
        ++pages;
        return rows->property("count").toInt() > before;
    };
    bench_screens::scrollTopToBottom(state, *rows, draw, more);
    state.counters["rows"] = rows->property("count").toInt();
    state.counters["pages"] = pages;
    state.counters["page_ms_mean"] = pages ? pageTotal / pages : 0;
    state.counters["page_ms_max"] = pageLongest;
    state.counters["rss_MB"] = double(bench_memory::statusKb("VmRSS:")) / 1024.0;
    archive.closeWindow();
    platform::waitForWorkers(std::chrono::seconds(120));
}
BENCHMARK(ScrollTopToBottom)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    return bench_screens::runBenchmarks(argc, argv);
}
