#pragma once
#include "model/Model.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// Puts the model into one of the export flow's states for a screenshot, named by the
// environment variable DOVANE_GALLERY_STAGE; `screen` names the screen that shows it.
class ExportStage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Model* model READ model WRITE setModel)
    Q_PROPERTY(QString screen READ screen CONSTANT)
public:
    using QObject::QObject;

    Model* model() const { return model_; }
    void setModel(Model* model);
    QString screen() const;

private:
    QString stage() const;

    QPointer<Model> model_;
};
