#pragma once
#include "ui/kit/ModelReader.h"

// The facts the start page states: whose labeling configuration it is, when the last scan ran,
// and the model's error text (empty when there is none).
class StartLines : public ModelReader {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString outlookLine READ outlookLine NOTIFY linesChanged)
    Q_PROPERTY(QString lastScanLine READ lastScanLine NOTIFY linesChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
public:
    using ModelReader::ModelReader;

    QString outlookLine() const;
    QString lastScanLine() const;
    QString errorText() const;

signals:
    void linesChanged();
    void errorTextChanged();

protected:
    QList<QMetaObject::Connection> follow(Model& model) override;
    void reread() override;
};
