/*
 * Setting another model drops the old connections first, follows the new one if present, then
 * announces a full reread.
 */
#include "ui/kit/ModelReader.h"

void ModelReader::setModel(Model* model) {
    if (model == model_) return;
    for (const auto& c : std::as_const(watch_))
        disconnect(c);
    watch_.clear();
    model_ = model;
    if (model_) watch_ = follow(*model_);
    emit modelChanged();
    reread();
}
