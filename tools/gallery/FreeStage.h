#pragma once
#include "model/Model.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// Puts the free-space controller into one of the free-space tab's states for a screenshot, named
// by the environment variable DOVANE_GALLERY_STAGE. The page calls apply() once the tab has
// shown and its own start (listing the exports, check 1 over an empty support folder) is over,
// so the staged state is what the shot shows. The "purge" stage then asks the purge question,
// as the done screen's button does.
class FreeStage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Model* model READ model WRITE setModel)
public:
    using QObject::QObject;

    Model* model() const { return model_; }
    void setModel(Model* model);

    Q_INVOKABLE void apply();

private:
    QString stage() const;

    QPointer<Model> model_;
};
