#include "model/Flow.h"

#include "model/Model.h"

Flow::Flow(Model& model) : QObject(&model), model_(model) {
    connect(this, &Flow::changed, &model, &Model::changed);
}

Engine& Flow::engine() const {
    return model_.engine_;
}
