#pragma once
#include "ui/shell/ModelStateReader.h"

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The labels side panel: the labels in use weighted by the folders that carry them, and the
// newest labeling runs of the history.
class ProLabelsPanelState : public ModelStateReader {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList slices READ slices NOTIFY stateChanged)
    Q_PROPERTY(QStringList values READ values NOTIFY stateChanged)
    Q_PROPERTY(QString total READ total NOTIFY stateChanged)
    // Each as {id, when, text}, newest first.
    Q_PROPERTY(QVariantList runs READ runs NOTIFY stateChanged)
public:
    using ModelStateReader::ModelStateReader;

    QVariantList slices() const;
    QStringList values() const;
    QString total() const;
    QVariantList runs() const;

    Q_INVOKABLE void manage();

protected:
    QList<QMetaObject::Connection> follow(Model& model) override;
    void reread() override;

private:
    // Read on each change: the label list is read from config.tsv.
    QMap<QString, int> counts_;
};
