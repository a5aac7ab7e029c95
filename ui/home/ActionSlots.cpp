/*
 * Decides from plain values which slots a tab offers in a mode and when the progress note shows.
 * Nothing here reads the model, so equal arguments give equal answers.
 */
#include "ui/home/ActionSlots.h"

namespace ActionSlots {

bool pickStage(const CleanupFacts& c) {
    return c.enabled && c.sectionFree && c.stagePick;
}

QList<Slot> slotsFor(NavTab tab, AppMode mode, bool anyExport, const CleanupFacts& c) {
    const bool standard = mode == AppMode::standard;
    switch (tab) {
    case NavTab::scan:
        return {{QStringLiteral("start.scan"), true, true, Action::scan, {}}};
    case NavTab::automation:
        return {{QStringLiteral("auto.labelNow"), true, true, Action::labelNow, {}}};
    case NavTab::exportTab: {
        QList<Slot> out;
        // In the standard mode this slot goes once an export is known, leaving newExport alone;
        // the other modes keep both.
        if (!standard || !anyExport)
            out << Slot{QStringLiteral("exp.addExisting"), false, true, Action::addExisting, {}};
        out << Slot{QStringLiteral("exp.choose"), true, true, Action::newExport, {}};
        return out;
    }
    case NavTab::cleanup: {
        if (!pickStage(c)) return {};
        QList<Slot> out;
        if (!standard)
            out << Slot{QStringLiteral("cl.btn.recheck"), false, !c.busy, Action::recheck, {}};
        // Until these three hold the slot stays in place, disabled. The controller's own
        // c.anyExport is tested here, not the anyExport argument, which serves the export tab.
        const bool choose = c.anyExport && c.anyEligible && c.readyToChoose;
        out << Slot{QStringLiteral("fr.page.choose"), true, choose, Action::choose, {}};
        return out;
    }
    case NavTab::history:
        if (standard) return {};
        return {{QStringLiteral("act.csv"), false, true, Action::historyCsv,
                 QStringLiteral("hist.btn.help")}};
    case NavTab::about:
        break;
    }
    return {};
}

bool progressNote(NavTab tab, const CleanupFacts& c) {
    // Once a percentage is known the note goes, even while the controller is still busy.
    return tab == NavTab::cleanup && pickStage(c) && c.busy && !c.checkPctKnown;
}

} // namespace ActionSlots
