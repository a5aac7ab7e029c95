#include "model/Flow.h"

#include "model/Model.h"

Flow::Flow(Model& model) : QObject(&model), model_(model) {
    connect(this, &Flow::changed, &model, &Model::changed);
}

Engine& Flow::engine() const {
    return model_.engine_;
}

bool Flow::engineBlocks() {
    if (model_.engine_.running() == 0 && !model_.labeling()->simulating()) return false;
    model_.setErrorText(model_.t(QStringLiteral("err.busy")));
    return true;
}
