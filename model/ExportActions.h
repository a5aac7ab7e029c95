#pragma once
#include "export/ExportState.h"
#include "model/ExportOps.h"
#include "model/NavTypes.h"

#include <QStringList>

// The action chips of the export card and the export rows, each named by its title's text key
// ("exp.openFolder", "ar.open", "ex.choose", "ex.ignore", "ex.watch", "ex.verify", "ex.retry",
// "nav.cancel"), and whether the More menu follows them.
struct ExportChips {
    QStringList keys;
    bool more = false;

    bool operator==(const ExportChips&) const = default;
};

namespace ExportActions {

// The card's first and second group of actions for the last export's state.
QStringList cardTop(const ExportState& state);
QStringList cardBottom(const ExportState& state);

// The card's column: the top actions, then the bottom ones unless the standard mode keeps the
// state quiet, then the More menu when exports may be moved and deleted (`canAdmin`) and this
// folder may be touched. Actions whose operation `ops` lacks are left out.
ExportChips card(const ExportState& state, AppMode mode, bool canAdmin, const ExportOps& ops);

// An earlier export's buttons: none unless its folder is present or a full check of it runs.
ExportChips row(const ExportState& state, bool checking, AppMode mode, bool canAdmin,
                const ExportOps& ops);

// Runs the action `key` of the card (`card`) or of the row of `e`; false when `ops` has no
// operation for it.
bool run(KnownExports& x, const ExportOps& ops, const QString& key, const ExportInfo& e, bool card);

} // namespace ExportActions
