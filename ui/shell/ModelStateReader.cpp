/*
 * Joins the general change signals of the model and its free-space controller into `stateChanged`.
 */
#include "ui/shell/ModelStateReader.h"

QList<QMetaObject::Connection> ModelStateReader::follow(Model& model) {
    return {
        connect(&model, &Model::changed, this, &ModelStateReader::stateChanged),
        connect(model.cleanup(), &CleanupModel::changed, this, &ModelStateReader::stateChanged)};
}
