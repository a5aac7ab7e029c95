#include "model/Model.h"

#include "foundation/State.h"

Model::Model(QObject* parent)
    : QObject(parent), cleanup_(new CleanupModel(this)), health_(new HealthFlow(*this)),
      exports_(new KnownExports(*this)), exportRun_(new ExportRunFlow(*this)) {
    showYearOptions_ = State::get(QStringLiteral("scanOptions")) == QLatin1String("1");
    mode_ = appModeFromRaw(State::get(QStringLiteral("mode"))).value_or(AppMode::standard);
    modeUnlocked_ = State::get(QStringLiteral("modeUnlocked")) == QLatin1String("1");

    // Everything derived from isBusy redraws when free space starts or ends a job, although
    // no property of the model changed. Queued: the controller may report from any thread.
    connect(health_, &HealthFlow::configRowsChanged, this, &Model::managedLabelsChanged);
    cleanupSub = connect(cleanup_, &CleanupModel::workingChanged, this, &Model::changed,
                         Qt::QueuedConnection);
}

Model::~Model() = default;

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
