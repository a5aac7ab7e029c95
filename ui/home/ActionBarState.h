#pragma once
#include "ui/home/ActionSlots.h"
#include "ui/shell/ModelStateReader.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The action bar's slots for the stored tab, as the bar draws them, and their actions.
class ActionBarState : public ModelStateReader {
    Q_OBJECT
    QML_ELEMENT
    // Each slot as {title, primary, enabled, action, help}, left to right.
    Q_PROPERTY(QVariantList actionSlots READ slotList NOTIFY stateChanged)
    Q_PROPERTY(bool progressNote READ progressNote NOTIFY stateChanged)
    Q_PROPERTY(QString busyText READ busyText NOTIFY stateChanged)
public:
    using ModelStateReader::ModelStateReader;

    QVariantList slotList() const;
    bool progressNote() const;
    QString busyText() const;

    // Runs the slot's action (an ActionSlots::Action).
    Q_INVOKABLE void run(int action);

    // What the bar reads of the free-space controller.
    static ActionSlots::CleanupFacts facts(const CleanupModel& c);

protected:
    QList<QMetaObject::Connection> follow(Model& model) override;

private:
    // The slots of the stored tab now.
    QList<ActionSlots::Slot> current() const;
    // The tab offers the action now, enabled.
    bool offered(ActionSlots::Action action) const;
};
