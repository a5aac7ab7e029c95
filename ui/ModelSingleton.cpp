#include "ui/ModelSingleton.h"

#include "ui/RefusedNetwork.h"

#include <QQmlEngine>

namespace {

const char* const kModelProperty = "dovaneModel";

} // namespace

Model* ModelSingleton::create(QQmlEngine* qml, QJSEngine*) {
    auto* model = qobject_cast<Model*>(qml->property(kModelProperty).value<QObject*>());
    // The model belongs to the program, never to the engine.
    if (model) QJSEngine::setObjectOwnership(model, QJSEngine::CppOwnership);
    return model;
}

namespace Ui {

void provideModel(QQmlEngine& engine, Model& model) {
    engine.setProperty(kModelProperty, QVariant::fromValue(static_cast<QObject*>(&model)));
    refuseNetwork(engine);
}

} // namespace Ui
