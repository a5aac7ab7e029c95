/*
 * Fills the history side panel from a single history row. The getters and both click handlers go
 * through line(), which asks the model's ProHistory for the picked id and otherwise takes a row
 * from the digest, so no row is stored here and a click acts on the row current at that moment.
 * follow() lists the signals after which the answer may differ.
 */
#include "ui/pro/ProHistoryPanelState.h"

#include "foundation/ExportLocations.h"
#include "model/FileManager.h"
#include "model/HistoryRows.h"
#include "ui/pro/ProHistory.h"
#include "ui/pro/ProOverviewRules.h"
#include "ui/pro/ProPanelRules.h"

QList<QMetaObject::Connection> ProHistoryPanelState::follow(Model& m) {
    ProHistory& h = ProHistory::of(m);
    // lineFound is needed beside digestChanged: it reports the end of a lookup for an older row,
    // and without it the panel would go on showing the newest one.
    return on(&m, &Model::proHistIdChanged) +
           on(&h, &ProHistory::digestChanged, &ProHistory::lineFound);
}

std::optional<HistRow> ProHistoryPanelState::line() const {
    if (!model()) return std::nullopt;
    ProHistory& h = ProHistory::of(*model());
    // A row older than the kept ones is looked up off the main thread; the newest stands for it
    // until it is found.
    if (std::optional<HistRow> picked = h.row(model()->proHistId())) return picked;
    return ProHistoryLine::pick(h.digest().rows, model()->proHistId());
}

QString ProHistoryPanelState::title() const {
    const auto row = line();
    if (!row) return {};
    return model()->histKindTitle(row->kind);
}

QString ProHistoryPanelState::when() const {
    const auto row = line();
    return row ? row->ts : QString();
}

QString ProHistoryPanelState::account() const {
    const auto row = line();
    if (!row) return {};
    // The dash stands for a row that names no account; the empty string is left for having no row
    // at all.
    return row->acc.isEmpty() ? QStringLiteral("\u2014") : model()->accLabels(row->acc);
}

QString ProHistoryPanelState::status() const {
    const auto row = line();
    if (!row) return {};
    const ProOverviewRules::StatusLook look = ProOverviewRules::statusOf(*row);
    return look.key.isEmpty() ? QStringLiteral("\u2014") : model()->t(look.key);
}

QString ProHistoryPanelState::statusTone() const {
    const auto row = line();
    return row ? ProOverviewRules::statusOf(*row).tone : QStringLiteral("mute");
}

QString ProHistoryPanelState::what() const {
    const auto row = line();
    return row ? row->text : QString();
}

QString ProHistoryPanelState::location() const {
    const auto row = line();
    return row ? row->loc : QString();
}

bool ProHistoryPanelState::links() const {
    const auto row = line();
    return row && !row->loc.isEmpty() && !row->revealPath.isEmpty();
}

void ProHistoryPanelState::openLocation() {
    const auto row = line();
    // line() gives a row only when there is a model, so *model() needs no check of its own.
    if (row && !row->revealPath.isEmpty()) FileManager::openFolder(*model(), row->revealPath);
}

void ProHistoryPanelState::openManifest() {
    const auto row = line();
    if (row && !row->revealPath.isEmpty())
        FileManager::openFile(*model(), ExportLocations::trim(row->revealPath) +
                                            QStringLiteral("/MANIFEST.csv"));
}
