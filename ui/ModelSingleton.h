#pragma once
#include "model/Model.h"

#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

// The singleton `Model` of Dovane.Ui: QML reaches the application model only through it, typed,
// so the QML compiler and qmllint check every binding. An engine serves the model it was given
// with provideModel before it loads anything.
struct ModelSingleton {
    Q_GADGET
    QML_FOREIGN(Model)
    QML_NAMED_ELEMENT(Model)
    QML_SINGLETON
public:
    static Model* create(QQmlEngine* qml, QJSEngine* js);
};

namespace Ui {

// Makes `model` the singleton `Model` of `engine`; it must outlive what the engine loads. The
// engine's network refuses every request.
void provideModel(QQmlEngine& engine, Model& model);

} // namespace Ui

// The model's parts as QML sees them through the singleton; never made in QML.
struct CleanupModelType {
    Q_GADGET
    QML_FOREIGN(CleanupModel)
    QML_ANONYMOUS
};
struct HealthFlowType {
    Q_GADGET
    QML_FOREIGN(HealthFlow)
    QML_ANONYMOUS
};
struct KnownExportsType {
    Q_GADGET
    QML_FOREIGN(KnownExports)
    QML_ANONYMOUS
};
struct ExportRunFlowType {
    Q_GADGET
    QML_FOREIGN(ExportRunFlow)
    QML_ANONYMOUS
};
struct AutomationFlowType {
    Q_GADGET
    QML_FOREIGN(AutomationFlow)
    QML_ANONYMOUS
};
struct ScanFlowType {
    Q_GADGET
    QML_FOREIGN(ScanFlow)
    QML_ANONYMOUS
};
struct LabelingFlowType {
    Q_GADGET
    QML_FOREIGN(LabelingFlow)
    QML_ANONYMOUS
};
struct ChoiceCacheType {
    Q_GADGET
    QML_FOREIGN(ChoiceCache)
    QML_ANONYMOUS
};
struct KeyedListModelType {
    Q_GADGET
    QML_FOREIGN(KeyedListModel)
    QML_ANONYMOUS
};
