#include "engine/Awake.h"
#include "engine/OutlookSession.h"
#include "engine/OutlookWatch.h"
#include "engine/SleepWatch.h"
#include "export/Destinations.h"
#include "export/Exporter.h"
#include "export/StagingName.h"
#include "foundation/ErrCode.h"
#include "foundation/Log.h"
#include "foundation/Paths.h"
#include "foundation/State.h"
#include "model/ExportRunFlow.h"
#include "model/FinishExport.h"
#include "model/Model.h"
#include "platform/Clock.h"
#include "platform/OffMain.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace {

constexpr qint64 minStartFree = 999'999'999; // a start needs more than this in staging
constexpr int smallestBudget = 100;

const QString awakeReason = QStringLiteral("Export Dovane în curs");

QString flag(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

void ExportRunFlow::runExport() {
    const bool byCat = exportMode() == 1;
    QList<ExportItem> items;
    QStringList cats;
    if (byCat) {
        for (const CatItem& c : catItems())
            if (c.selected) cats.append(c.name);
    } else {
        for (const ExportItem& item : exportItems())
            if (item.selected) items.append(item);
    }
    if (byCat ? cats.isEmpty() : items.isEmpty()) return;
    const std::optional<Dest> dest = selectedDest();
    if (!dest) return;
    // The screen already says why: the space note blocks, or the place waits for an answer.
    if (spaceBlocks() || ackBlocks()) return;
    model_.setErrorText(std::nullopt);

    // A staging folder replaced by a link would take the messages, and later every removal of
    // the temporary copy, to another place.
    if (!StagingName::isOwnFolder(Paths::staging())) {
        const QString key = QStringLiteral("exp.stagingLink");
        Log::i(QStringLiteral("export: folderul copiilor temporare este o legătură; refuzat"));
        model_.setErrorText(failP(key, ErrCode::exportFailure(key),
                                  {{QStringLiteral("p"), Paths::staging().chopped(1)}}));
        return;
    }
    const auto free = Exporter::availableBytes(Paths::staging());
    if (free && *free <= minStartFree) {
        const QString key = QStringLiteral("exp.lowDisk");
        model_.setErrorText(model_.fail(key, ErrCode::exportFailure(key)));
        return;
    }
    std::optional<qint64> zipBytes;
    if (useZip() && exportEstimate()) zipBytes = exportEstimate()->est;
    if (starting()) return;
    setStarting(true);
    // The write test reaches the destination, which can be a share that stopped answering.
    platform::offMain(
        this, [path = dest->path, zipBytes] { return Exporter::destProblem(path, zipBytes); },
        [this, dest = *dest, items, byCat, step = model_.step()](std::optional<QString> problem) {
            setStarting(false);
            // The user went elsewhere or chose another place meanwhile.
            const auto now = selectedDest();
            if (model_.step() != step || !now || now->path != dest.path) return;
            if (problem) {
                model_.setErrorText(model_.fail(*problem, ErrCode::exportFailure(*problem)));
                return;
            }
            launchChosen(dest, items, byCat);
        });
}

void ExportRunFlow::launchChosen(const Dest& dest, const QList<ExportItem>& items, bool byCat) {
    const QString name = StagingName::unused(
        StagingName::base(platform::clock().now(), exportLabel()), Paths::staging());
    // A failed write shows in the engine's answer.
    writeExportList();

    // Every folder of the user's is stored as the one custom place.
    const QString storedId =
        dest.kind == DestKind::custom && dest.id.startsWith(QLatin1String("custom"))
            ? QStringLiteral("custom")
            : dest.id;
    State::set(QStringLiteral("exportDestId"), storedId);
    State::set(QStringLiteral("exportDestPath"), dest.path);
    State::set(QStringLiteral("exportDestTitle"), dest.title);
    lastDestId_ = storedId;
    lastDestPath_ = dest.path;
    lastDestTitle_ = dest.title;
    // Recorded so the place can be named once its volume is gone; classifying may look at the
    // destination, which can be a slow share.
    platform::offMain(
        nullptr, [path = dest.path] { (void)Destinations::kind(path, true); }, [] {});

    PausedExport run;
    run.name = name;
    run.stagingRoot = Paths::staging() + name + u'/';
    run.byCat = byCat;
    run.year = exportFrom();
    run.yearTo = exportTo();
    run.destId = storedId;
    run.destPath = dest.path;
    run.zip = useZip();
    for (const ExportItem& item : items)
        run.exportedFids.append(item.fid);
    run.accounts = selectedAccounts();
    launchExport(run, dest, false);
}

void ExportRunFlow::launchExport(const PausedExport& run, const Dest& dest, bool resumed) {
    const qint64 left = Exporter::saveBudget - OutlookSession::saves();
    const bool source = Exporter::useSource();
    Log::i(QStringLiteral("export: ") +
           (resumed ? QStringLiteral("reluat") : QStringLiteral("pornit")) +
           QStringLiteral(" · sursa=") +
           (source ? QStringLiteral("source") : QStringLiteral("save")) +
           QStringLiteral(" · buget save rămas=") + QString::number(std::max<qint64>(left, 0)) +
           QStringLiteral(" · ani=") + run.rangeText() + QStringLiteral(" · categorii=") +
           flag(run.byCat) + QStringLiteral(" · folder staging existent=") +
           flag(QFileInfo(run.stagingRoot).isDir()));
    if (!source && left < smallestBudget) {
        const QString key = QStringLiteral("exp.restartFirst");
        model_.setErrorText(model_.fail(key, ErrCode::exportFailure(key)));
        setResuming(false);
        model_.setStep(resumed ? Step::exportPaused : Step::exportWhere);
        return;
    }

    model_.setStep(Step::exporting);
    diskStop_ = false;
    lastDiskCheck_ = QDateTime();
    model_.setPhaseText(model_.t(QStringLiteral("exp.ph.export")));
    model_.setProgress(0.0);
    model_.setProgressLabel({});
    // The record comes before the folder: a stop between the two leaves a record of a folder
    // that does not exist, which is no paused export, and the export started again takes the
    // same name. A crash later leaves a record that the next start offers to resume.
    PausedExport running = run;
    running.phase = QStringLiteral("running");
    running.reason.reset();
    running.quit = false;
    running.save();
    FinishExport::reached(FinishExport::Point::launching);
    QDir().mkpath(run.stagingRoot); // the engine's answer tells of a failure

    model_.startPolling();
    QPointer<ExportRunFlow> self(this);
    outlookClosedStop_ = false;
    outlookWatch_ = std::make_shared<OutlookWatch>([self] {
        if (self) self->outlookQuitDuringExport();
    });
    sleepWatch_ = std::make_shared<SleepWatch>(
        [self] {
            if (self) self->sleepBegan();
        },
        [self] {
            if (self) self->wokeUp();
        });
    Awake::begin(awakeReason);

    const qint64 budget = source && left < 2 ? 1 : std::max<qint64>(left, 0);
    const QStringList arguments{run.byCat ? QStringLiteral("export-cat") : QStringLiteral("export"),
                                Paths::progress(),
                                run.stagingRoot,
                                run.rangeText(),
                                Paths::spec(),
                                QString::number(budget)};
    engine().run(arguments, [self, run, dest, resumed](const QString& output) {
        if (self)
            self->exportAnswered(output, run, dest, resumed);
        else
            Awake::end(); // the keep-awake request outlives the model; end it all the same
    });
}
