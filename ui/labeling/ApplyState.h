#pragma once
#include "ui/shell/ModelStateReader.h"

#include <QtQml/qqmlregistration.h>

// What the scan result's footer and the apply confirmation say about applying the plan: the new
// labels, the apply button's title and whether it may be pressed, the confirmation's sentence.
class ApplyState : public ModelStateReader {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString newLabels READ newLabels NOTIFY stateChanged)
    Q_PROPERTY(QString applyTitle READ applyTitle NOTIFY stateChanged)
    Q_PROPERTY(bool canApply READ canApply NOTIFY stateChanged)
    Q_PROPERTY(QString confirmBody READ confirmBody NOTIFY stateChanged)
public:
    using ModelStateReader::ModelStateReader;

    QString newLabels() const;
    QString applyTitle() const;
    bool canApply() const;
    QString confirmBody() const;

protected:
    QList<QMetaObject::Connection> follow(Model& model) override;
};
