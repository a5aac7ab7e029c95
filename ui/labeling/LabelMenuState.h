#pragma once
#include "ui/shell/ModelStateReader.h"

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// What the label menu of one folder offers: its choices with their hints and the check mark on
// the label in effect, the warning shown while the folder would stay unlabeled and nothing labels
// automatically, and the note on how far a label reaches.
class LabelMenuState : public ModelStateReader {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString folder READ folder WRITE setFolder NOTIFY stateChanged)
    // Each choice as {text, title, hint, checked}: `text` is what choosing it records ("" for no
    // label), `title` what the row shows, `hint` the hint text ("" on the no-label row).
    Q_PROPERTY(QVariantList options READ options NOTIFY stateChanged)
    Q_PROPERTY(bool warning READ warning NOTIFY stateChanged)
    Q_PROPERTY(QString note READ note NOTIFY stateChanged)
public:
    using ModelStateReader::ModelStateReader;

    QString folder() const { return folder_; }
    void setFolder(const QString& id);
    QVariantList options() const;
    bool warning() const;
    QString note() const;

protected:
    QList<QMetaObject::Connection> follow(Model& model) override;

private:
    QString folder_;
};
