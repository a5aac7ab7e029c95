#pragma once
#include "ui/shell/ModelStateReader.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The six tabs as the top bar shows them, by their stored texts: which one is active (it follows
// the flow on screen), whether the tabs may be used, and the switch.
class TabStrip : public ModelStateReader {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList tabs READ tabs CONSTANT)
    Q_PROPERTY(QString active READ active NOTIFY stateChanged)
    Q_PROPERTY(bool usable READ usable NOTIFY stateChanged)
public:
    using ModelStateReader::ModelStateReader;

    static QStringList tabs();
    QString active() const;
    bool usable() const;

    // The tabs are usable on the home and ready steps while neither the free-space controller
    // works nor a restore runs.
    static bool rule(Step step, bool cleanupWorking, bool restoring);

    Q_INVOKABLE QString title(const QString& tab) const;
    Q_INVOKABLE void go(const QString& tab);

protected:
    QList<QMetaObject::Connection> follow(Model& model) override;
};
