/*
 * Loads the stored check time first, then ties mode changes, tab changes and this object's own
 * state changes to the properties and checks that depend on them.
 */
#include "model/KnownExports.h"

#include "export/ExportWatch.h"
#include "foundation/State.h"
#include "model/Model.h"

KnownExports::KnownExports(Model& model) : Flow(model) {
    readSettings();
    connect(&model, &Model::modeChanged, this, &KnownExports::canAdminExportsChanged);
    connect(&model, &Model::tabChanged, this, &KnownExports::checkPresence);
    for (auto input : {&KnownExports::exportStateChanged, &KnownExports::exportCheckedAtChanged,
                       &KnownExports::lastExportChanged})
        connect(this, input, this, &KnownExports::exportNoteChanged);
    // Covers each route to a gone state, a light check's result as much as a presence answer.
    connect(this, &KnownExports::exportStateChanged, this, [this] {
        if (exportState().isGone()) dropMovedNote(lastExport().root);
    });
}

KnownExports::~KnownExports() = default;

void KnownExports::readSettings() {
    setExportCheckedAt(State::get(QStringLiteral("exportCheckedAt")));
}
