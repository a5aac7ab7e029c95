#pragma once
#include "model/NavTypes.h"

#include <QList>
#include <QString>

// The main actions at the bottom of the home screen: which slots the selected tab offers in
// each working mode, and when the free-space tab shows its progress note.
namespace ActionSlots {

enum class Action { scan, labelNow, addExisting, newExport, recheck, choose, historyCsv };

struct Slot {
    QString key; // of its title
    bool primary = true;
    bool enabled = true;
    Action action = Action::scan;
    QString helpKey; // of its tooltip; empty: none

    friend bool operator==(const Slot&, const Slot&) = default;
};

// What the bar reads of the free-space controller.
struct CleanupFacts {
    bool enabled = false;     // deleting from the mail client is turned on
    bool sectionFree = false; // the free section is on screen
    bool stagePick = false;   // the free-up flow is on its pick stage
    bool busy = false;
    bool checkPctKnown = false; // a check percentage is reported
    bool anyExport = false;     // the controller knows an export folder
    bool anyEligible = false;   // the summary lists a message that may leave the mail client
    bool readyToChoose = false;
};

// The free-space page is on its pick stage.
bool pickStage(const CleanupFacts& c);

// The slots of the stored tab, left to right. `anyExport`: the model knows an exported account.
QList<Slot> slotsFor(NavTab tab, AppMode mode, bool anyExport, const CleanupFacts& c);

// The spinner with the controller's busy text at the leading end.
bool progressNote(NavTab tab, const CleanupFacts& c);

} // namespace ActionSlots
