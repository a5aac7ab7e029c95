#pragma once
#include "model/KeyedListModel.h"
#include "ui/home/ActionSlots.h"
#include "ui/shell/ModelStateReader.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The action bar's slots for the stored tab, as the bar draws them, and their actions. The slots
// are brought up to date in place, so a change of what a slot shows keeps its button.
class ActionBarState : public ModelStateReader {
    Q_OBJECT
    QML_ELEMENT
    // One row per slot, left to right, keyed by its action. Roles: title, primary, enabled,
    // slotAction (an ActionSlots::Action), help.
    Q_PROPERTY(KeyedListModel* actionSlots READ actionSlots CONSTANT)
    // The place of the tab's main action, the first filled slot; -1 when none.
    Q_PROPERTY(int mainSlot READ mainSlot NOTIFY stateChanged)
    Q_PROPERTY(bool progressNote READ progressNote NOTIFY stateChanged)
    Q_PROPERTY(QString busyText READ busyText NOTIFY stateChanged)
public:
    explicit ActionBarState(QObject* parent = nullptr);

    KeyedListModel* actionSlots() const { return slots_; }
    int mainSlot() const { return mainSlot_; }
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
    void syncSlots();

    KeyedListModel* slots_;
    int mainSlot_ = -1;
};
