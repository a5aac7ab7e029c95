/*
 * Swapping the model drops the old connections before new ones are made, so `stateChanged` comes
 * only from the current model and its free-space controller.
 */
#include "ui/shell/ModelReader.h"

void ModelReader::setModel(Model* model) {
    if (model == model_) return;
    for (const auto& c : std::as_const(watch_))
        disconnect(c);
    watch_.clear();
    model_ = model;
    if (model_) {
        watch_ << connect(model_, &Model::changed, this, &ModelReader::stateChanged)
               << connect(model_->cleanup(), &CleanupModel::changed, this,
                          &ModelReader::stateChanged);
    }
    emit modelChanged();
    emit stateChanged();
}
