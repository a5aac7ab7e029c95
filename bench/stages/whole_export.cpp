// A whole export of every folder of a mailbox through the real model, as the program runs one:
// the stand-in engine's run into staging, check 1 with the summary files, the copy to the
// destination, check 2 and the removal of staging. Run with DOVANE_HOME and DOVANE_MAILBOX set
// and the destination folder as the argument. Prints one line per stage, "stage SECONDS",
// then "files N" and "peak-kb N" (this process; the engine is a child of its own).
#include "bench/BenchPaths.h"
#include "foundation/Paths.h"
#include "model/Model.h"
#include "platform/AccessibilityDouble.h"
#include "platform/HomeFolderDouble.h"
#include "platform/Install.h"
#include "platform/KeepAwakeDouble.h"
#include "platform/NotificationsDouble.h"
#include "platform/PowerEventsDouble.h"
#include "platform/ServiceManagerDouble.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

namespace {

void say(const QString& line) {
    std::fputs((line + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// The largest resident size this process had, in KiB.
QString peakKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return QStringLiteral("?");
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return QString::fromLatin1(line.mid(6).trimmed()).section(u' ', 0, 0);
    return QStringLiteral("?");
}

// Every folder ("T" row) of the scan file an engine's scan left in the support folder, hidden
// ones included, so the export holds every message of the mailbox.
bool chooseEverything(Model& model, const QString& destination) {
    QFile scan(Paths::scan());
    if (!scan.open(QIODevice::ReadOnly)) return false;
    QList<ExportItem> items;
    for (const QByteArray& line : scan.readAll().split('\n')) {
        const QStringList f = QString::fromUtf8(line).split(u'\t');
        if (f.size() < 7 || f[0] != u"T") continue;
        ExportItem item;
        item.id = QStringLiteral("XF") + f[2];
        item.acc = f[1];
        item.fid = f[2];
        item.kind = QStringLiteral("recv");
        item.rel = f[1] + u'/' + f[4];
        item.count = f[5].toLongLong();
        item.selected = true;
        items.append(item);
    }
    ExportRunFlow& run = *model.exportRun();
    run.setExportItems(items);
    Dest dest;
    dest.id = QStringLiteral("custom");
    dest.title = QStringLiteral("Bench");
    dest.path = destination;
    run.setCustomDest(dest);
    run.setDests({dest});
    run.setDestId(dest.id);
    return !items.isEmpty();
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        say(QStringLiteral("usage: bench_whole_export DESTINATION"));
        return 2;
    }
    const QString destination = QDir(app.arguments()[1]).absolutePath();
    platform::setInstallPrefix(bench_paths::buildTree());
    platform::HomeFolderDouble home(QDir::cleanPath(qEnvironmentVariable("DOVANE_HOME")) +
                                    QStringLiteral("/realhome"));
    platform::ServiceManagerDouble services;
    platform::NotificationsDouble notifications;
    platform::AccessibilityDouble accessibility;
    platform::KeepAwakeDouble awake;
    platform::PowerEventsDouble power;
    Paths::ensure();
    Paths::ensureStaging();
    QDir().mkpath(destination);

    Model model;
    if (!chooseEverything(model, destination)) {
        say(QStringLiteral("failed no scan file"));
        return 1;
    }
    // As on the screen, the start waits for the look at the chosen folder off the main thread.
    if (model.exportRun()->destsProbing()) {
        QEventLoop looked;
        QObject::connect(model.exportRun(), &ExportRunFlow::destsProbingChanged, &looked,
                         &QEventLoop::quit);
        looked.exec();
    }
    // Each finishing phase names itself; the engine's run is what comes before the first.
    const QHash<QString, QString> stages{{model.t(QStringLiteral("exp.ph.verify1")), "check1"},
                                         {model.t(QStringLiteral("exp.ph.copy")), "copy"},
                                         {model.t(QStringLiteral("exp.ph.verify2")), "check2"}};
    QElapsedTimer clock;
    QString stage = QStringLiteral("engine");
    qint64 since = 0;
    auto next = [&](const QString& name) {
        say(stage + u' ' + QString::number(double(clock.elapsed() - since) / 1000.0, 'f', 2));
        stage = name;
        since = clock.elapsed();
    };
    QObject::connect(&model, &Model::phaseTextChanged, &app, [&] {
        const QString name = stages.value(model.phaseText());
        if (!name.isEmpty() && name != stage) next(name);
    });
    QObject::connect(&model, qOverload<>(&Model::stepChanged), &app, [&] {
        if (model.step() == Step::exportDone) {
            next({});
            say(QStringLiteral("files ") +
                QString::number(model.exportRun()->exportResult().files));
            say(QStringLiteral("peak-kb ") + peakKb());
            app.exit(model.exportRun()->exportResult().dest.isEmpty() ? 1 : 0);
        } else if (model.step() != Step::exporting) {
            say(QStringLiteral("failed ") + model.errorText().value_or(QString()));
            app.exit(1);
        }
    });
    clock.start();
    model.exportRun()->runExport();
    if (model.exportRun()->starting()) {
        // The destination's trial ends on this thread, turning `starting` off; waiting for that
        // in the event loop leaves the processors to the run being timed.
        QEventLoop started;
        QObject::connect(model.exportRun(), &ExportRunFlow::startingChanged, &started,
                         &QEventLoop::quit);
        started.exec();
    }
    if (model.step() != Step::exporting) {
        say(QStringLiteral("failed ") + model.errorText().value_or(QString()));
        return 1;
    }
    return app.exec();
}
