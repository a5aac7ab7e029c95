#pragma once
#include "model/Model.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The working mode of `model` as the mode chip and the working-mode row read and change it:
// modes by their stored texts ("standard", "advanced", "pro"), in the order they are listed.
class WorkingMode : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Model* model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QString mode READ mode NOTIFY modeChanged)
    Q_PROPERTY(QStringList modes READ modes CONSTANT)
public:
    using QObject::QObject;

    Model* model() const { return model_; }
    void setModel(Model* model);
    QString mode() const;
    static QStringList modes();

    // The shown name of a mode, and a text with that name for {m}.
    Q_INVOKABLE QString name(const QString& mode) const;
    Q_INVOKABLE QString withName(const QString& key, const QString& mode) const;
    // Makes `mode` current and stores it (the same mode again changes nothing visible).
    Q_INVOKABLE void choose(const QString& mode);
    // Opens the about tab, where the mode is changed; the model may refuse while work runs.
    Q_INVOKABLE void openAbout();

signals:
    void modelChanged();
    void modeChanged();

private:
    QPointer<Model> model_;
    QMetaObject::Connection watch_;
};
