#include "model/Model.h"

#include "foundation/State.h"
#include "freespace/RestoreActivity.h"
#include "freespace/RestoreRun.h"
#include "platform/OffMain.h"

#include <QPointer>

Model::Model(QObject* parent)
    : QObject(parent), cleanup_(new CleanupModel(this)), health_(new HealthFlow(*this)),
      exports_(new KnownExports(*this)), exportRun_(new ExportRunFlow(*this)),
      automation_(new AutomationFlow(*this)), scan_(new ScanFlow(*this)),
      labeling_(new LabelingFlow(*this)), history_(new HistoryFlow(*this)),
      maintenance_(new MaintenanceFlow(*this)) {
    readOwnSettings();
    deriveSignals();
    linkRestore();
}

void Model::linkRestore() {
    const QPointer<Model> self(this);
    RestoreRun::shared().setApp({[self] { return self && self->busyBesidesRestore(); },
                                 [self](bool on) {
                                     if (self) self->setRestoring(on);
                                 },
                                 [self] {
                                     if (self && self->archiveDoor_.present)
                                         self->archiveDoor_.present();
                                 }});
}

void Model::openArchive(const QString& root) const {
    if (archiveDoor_.show) archiveDoor_.show(root.isEmpty() ? std::nullopt : std::optional(root));
}

void Model::closeArchiveIfShowing(const QString& root) const {
    if (archiveDoor_.closeIfShowing) archiveDoor_.closeIfShowing(root);
}

bool Model::archiveIndexing() const {
    return archiveDoor_.indexing && archiveDoor_.indexing();
}

void Model::deriveSignals() {
    // Everything derived from isBusy redraws when free space starts or ends a job, although
    // no property of the model changed. Queued: the controller may report from any thread.
    for (auto derived : {&Model::changed, &Model::isBusyChanged})
        connect(cleanup_, &CleanupModel::workingChanged, this, derived, Qt::QueuedConnection);
    for (auto input : {qOverload<>(&Model::stepChanged), &Model::restoringChanged})
        connect(this, input, this, &Model::isBusyChanged);
    for (auto input : {qOverload<>(&Model::stepChanged), &Model::tabChanged})
        connect(this, input, this, &Model::activeTabChanged);
    connect(labeling_, &LabelingFlow::simulatingChanged, this, &Model::workingChanged);
    connect(exportRun_, &ExportRunFlow::estimatingChanged, this, &Model::workingChanged);
    for (auto input : {&AutomationFlow::labelBusyChanged, &AutomationFlow::recoveringChanged})
        connect(automation_, input, this, &Model::workingChanged);
}

namespace {

// As long as quitting waits for the work off the main thread once its engines were cancelled.
constexpr std::chrono::milliseconds kEndWait{5000};

} // namespace

// Work the model started off the main thread ends first: it may still use the platform (or the
// doubles standing in for it) that its owner destroys right after the model.
Model::~Model() {
    cancelAll();
    platform::waitForWorkers(kEndWait);
}

void Model::readOwnSettings() {
    observable::assign(this, showYearOptions_,
                       State::get(QStringLiteral("scanOptions")) == QLatin1String("1"),
                       &Model::showYearOptionsChanged);
    observable::assign(
        this, mode_, appModeFromRaw(State::get(QStringLiteral("mode"))).value_or(AppMode::standard),
        &Model::modeChanged);
    setModeUnlocked(State::get(QStringLiteral("modeUnlocked")) == QLatin1String("1"));
}

void Model::readSettings() {
    readOwnSettings();
    cleanup_->readSettings();
    health_->readSettings();
    exports_->readSettings();
}

void Model::setShowYearOptions(const bool& value) {
    observable::assign(this, showYearOptions_, value, &Model::showYearOptionsChanged);
    State::set(QStringLiteral("scanOptions"), value ? QStringLiteral("1") : QStringLiteral("0"));
}

void Model::setMode(const AppMode& value) {
    observable::assign(this, mode_, value, &Model::modeChanged);
    State::set(QStringLiteral("mode"), rawValue(value));
}

void Model::cancelRun() {
    engine_.cancel();
}

void Model::cancelAll() {
    exportRun_->noteQuit();
    cancelRun();
    cleanup_->stop(); // a removal run or purge starts no further batch
    Engine::cancelSync();
    RestoreActivity::stopAll(); // each restore stops before its next batch
}

void Model::guardSleep() {
    Engine::sleepGuard();
}
