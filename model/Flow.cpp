/*
 * Refuses an action while an engine or a dry run is busy, and takes the busy notice down again
 * once both are idle.
 */
#include "model/Flow.h"

#include "engine/Engine.h"
#include "model/LabelingFlow.h"
#include "model/Model.h"

Flow::Flow(Model& model) : QObject(&model), model_(model) {
    connect(this, &Flow::changed, &model, &Model::changed);
}

Engine& Flow::engine() const {
    return model_.engine_;
}

bool Flow::engineBlocks() {
    if (!otherWorkRuns()) return false;
    const QString notice = model_.t(QStringLiteral("err.busy"));
    model_.setErrorText(notice);
    dropWhenIdle(notice);
    return true;
}

bool Flow::otherWorkRuns() const {
    return model_.engine_.running() != 0 || model_.labeling()->simulating();
}

// The notice goes once nothing runs, unless another took its place meanwhile.
void Flow::dropWhenIdle(const QString& notice) {
    if (model_.errorText() != notice) return;
    // Each callback goes through the whole check again, so work that began in the meantime makes
    // the notice wait once more, first for the engine, then for the dry run.
    if (model_.engine_.running() != 0) {
        model_.engine_.whenIdle([this, notice] { dropWhenIdle(notice); });
    } else if (model_.labeling()->simulating()) {
        connect(
            model_.labeling(), &LabelingFlow::simulatingChanged, this,
            [this, notice] { dropWhenIdle(notice); }, Qt::SingleShotConnection);
    } else {
        model_.setErrorText(std::nullopt);
    }
}
