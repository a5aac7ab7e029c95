// A small program around the real model for the export crash test, run as a child process over
// the test's DOVANE_HOME and DOVANE_MAILBOX, with the desktop, the system bus, the service
// manager and the volumes' free space replaced.
//
//   start   starts an export of the mailbox's Inbox and runs until it is killed
//   finish folder|label [zip] [stop=N]
//           exports the Inbox and Projects folders, or the messages labeled "Proiect", and
//           prints "started STAGING", then "done ROOT FILES" (exit 0) or "failed TEXT" (exit 1);
//           with stop=N it kills itself (SIGKILL) when the run reaches point N of its start
//           or finishing, with stop=zip once the archive is written whole, just before it
//           takes its name
//   recover starts up as the program does, carries the paused export on and prints the outcome:
//           "paused REASON N" once start-up made the pause, then "done ROOT FILES" (exit 0), or
//           "failed TEXT" (exit 1); "idle" (exit 0) when start-up found no paused export
#include "foundation/Paths.h"
#include "model/FinishExport.h"
#include "model/Model.h"
#include "platform/Install.h"
#include "standin/Mailbox.h"
#include "tests/support/BuildTree.h"
#include "tests/support/DesktopDoubles.h"
#include "tests/support/EventWait.h"

#include <QDir>
#include <QGuiApplication>
#include <QTimer>

#include <csignal>
#include <cstdio>

#include <fcntl.h>

namespace {

bool gStopBeforeArchiveName = false;

} // namespace

// The archive writer gives a finished archive its name with rename(): "stop=zip" kills the
// program there. Every other rename goes through as the C library's would.
extern "C" int rename(const char* from, const char* to) {
    if (gStopBeforeArchiveName && QByteArray(to).endsWith(".zip.part")) ::raise(SIGKILL);
    return ::renameat(AT_FDCWD, from, AT_FDCWD, to);
}

namespace {

constexpr qint64 plenty = 50'000'000'000;

void say(const QString& line) {
    std::fputs((line + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

QString destPath() {
    return QDir::cleanPath(qEnvironmentVariable("DOVANE_HOME")) + QStringLiteral("/Dest/");
}

// Every folder of the mailbox as an export item; those named in `chosen` selected.
void chooseFolders(Model& model, const QStringList& chosen) {
    Mailbox box(qEnvironmentVariable("DOVANE_MAILBOX"));
    box.save();
    QList<ExportItem> items;
    for (const Mailbox::Folder& f : box.folders()) {
        ExportItem item;
        item.id = QStringLiteral("XF") + f.id;
        item.acc = box.accounts()[f.account].name;
        item.fid = f.id;
        item.kind = QStringLiteral("recv");
        item.rel = item.acc + u'/' + f.pathText();
        item.count = int(box.messagesIn(f.id).size());
        item.selected = chosen.contains(f.pathText());
        items.append(item);
    }
    model.exportRun()->setExportItems(items);
    Dest dest;
    dest.id = QStringLiteral("custom");
    dest.title = QStringLiteral("Arhivă");
    dest.path = destPath();
    model.exportRun()->setCustomDest(dest);
    model.exportRun()->setDests({dest});
    model.exportRun()->setDestId(dest.id);
    // The start waits, as on the screen, for the look at the chosen folder off the main thread.
    testing_support::waitUntil([&] { return !model.exportRun()->destsProbing(); }, -1);
}

// The label export of the messages labeled "Proiect", or the export of two folders.
void choose(Model& model, const QStringList& args) {
    if (args.contains(QStringLiteral("label"))) {
        chooseFolders(model, {});
        model.exportRun()->setExportMode(1);
        model.exportRun()->setCatItems({{QStringLiteral("Proiect"), false, true}});
    } else {
        chooseFolders(model, {QStringLiteral("Inbox"), QStringLiteral("Projects")});
    }
    model.exportRun()->setUseZip(args.contains(QStringLiteral("zip")));
}

// Kills the program, as a user or the system might, when the run reaches the named point.
void stopAt(const QStringList& args) {
    gStopBeforeArchiveName = args.contains(QStringLiteral("stop=zip"));
    for (const QString& arg : args)
        if (arg.startsWith(QLatin1String("stop=")) && !gStopBeforeArchiveName)
            FinishExport::watch([point = arg.mid(5).toInt()](FinishExport::Point reached) {
                if (int(reached) == point) ::raise(SIGKILL);
            });
}

// Calls `check` on the main thread every 20 ms until it answers true.
void every20ms(QObject* owner, std::function<bool()> check) {
    auto* timer = new QTimer(owner);
    QObject::connect(timer, &QTimer::timeout, owner, [timer, check = std::move(check)] {
        if (check()) timer->stop();
    });
    timer->start(20);
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    if (mode != QLatin1String("start") && mode != QLatin1String("recover") &&
        mode != QLatin1String("finish")) {
        say(QStringLiteral("usage: export_crash_program start|finish|recover"));
        return 2;
    }
    platform::setInstallPrefix(QString::fromUtf8(testing_support::buildTree()));
    DesktopDoubles desktop(QDir::cleanPath(qEnvironmentVariable("DOVANE_HOME")) +
                           QStringLiteral("/realhome"));
    Paths::ensure();
    Paths::ensureStaging();
    QDir().mkpath(destPath());
    desktop.volumes.mount(Paths::staging(), {plenty, QStringLiteral("ext4")});
    desktop.volumes.mount(destPath(), {plenty, QStringLiteral("ext4")});

    Model model;
    const auto doneOrFailed = [&] {
        if (model.step() == Step::exportDone) {
            say(QStringLiteral("done ") + model.exportRun()->exportResult().dest + u' ' +
                QString::number(model.exportRun()->exportResult().files));
            app.exit(0);
            return true;
        }
        if (!model.exportRun()->resuming() && model.step() != Step::exporting) {
            say(QStringLiteral("failed ") + model.errorText().value_or(QString()));
            app.exit(1);
            return true;
        }
        return false;
    };
    if (mode == QLatin1String("finish")) {
        choose(model, args);
        stopAt(args);
        model.exportRun()->runExport();
        testing_support::waitUntil([&] { return !model.exportRun()->starting(); }, -1);
        say(QStringLiteral("started ") + PausedExport::load().value_or(PausedExport()).stagingRoot);
        every20ms(&model, doneOrFailed);
        return app.exec();
    }
    if (mode == QLatin1String("start")) {
        chooseFolders(model, {QStringLiteral("Inbox")});
        model.exportRun()->runExport();
        testing_support::waitUntil([&] { return !model.exportRun()->starting(); }, -1);
        if (model.step() != Step::exporting) {
            say(QStringLiteral("failed ") + model.errorText().value_or(QString()));
            return 1;
        }
        say(QStringLiteral("started ") + PausedExport::load().value_or(PausedExport()).stagingRoot);
        return app.exec(); // until the test kills it
    }

    model.startUp();
    bool resumed = false;
    every20ms(&model, [&] {
        if (!resumed) {
            if (!model.startedUp()) return false;
            if (!model.exportRun()->paused()) {
                say(QStringLiteral("idle"));
                app.exit(0);
                return true;
            }
            say(QStringLiteral("paused ") +
                model.exportRun()->paused()->reason.value_or(QString()) + u' ' +
                QString::number(model.exportRun()->paused()->n));
            resumed = true;
            model.exportRun()->resumeExport();
            return false;
        }
        return doneOrFailed();
    });
    return app.exec();
}
