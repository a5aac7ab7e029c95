/*
 * Decides which action chips an export shows and runs the chosen one. card() and row() pick
 * candidate keys from the state and the mode, offered() drops those without an operation, and
 * run() starts one by its key. Both offered() and run() ask bound(), so a key shown for given
 * operations also finds its operation when pressed. A new key needs an entry there, or its chip
 * never appears.
 */
#include "model/ExportActions.h"

#include "model/KnownExports.h"

namespace ExportActions {
namespace {

using Kind = ExportState::Kind;

const QString openKey = QStringLiteral("exp.openFolder");
const QString archiveKey = QStringLiteral("ar.open");
const QString chooseKey = QStringLiteral("ex.choose");
const QString ignoreKey = QStringLiteral("ex.ignore");
const QString watchKey = QStringLiteral("ex.watch");
const QString verifyKey = QStringLiteral("ex.verify");
const QString retryKey = QStringLiteral("ex.retry");
const QString cancelKey = QStringLiteral("nav.cancel");

// The operation behind `key` on the card or a row, bound to `e`; empty when there is none.
std::function<void(KnownExports&)> bound(const ExportOps& ops, const QString& key,
                                         const ExportInfo& e, bool card) {
    // An empty operation must stay empty here: wrapped in a lambda it would test as present and
    // its chip would show. The lambda holds copies of the operation and the export, so it stays
    // valid after bound() returns.
    const auto with = [&e](const ExportOps::OnExport& op) -> std::function<void(KnownExports&)> {
        if (!op) return {};
        return [op, e](KnownExports& x) { op(x, e); };
    };
    if (key == openKey) return card ? ops.openLast : with(ops.openEarlier);
    if (key == archiveKey) return with(ops.archive);
    if (key == verifyKey) return card ? ops.verifyLast : with(ops.verifyEarlier);
    if (key == cancelKey) return card ? ops.cancelLast : with(ops.cancelEarlier);
    // The keys below act on the last export only, so a row gets nothing for them.
    if (!card) return {};
    if (key == chooseKey) return ops.relocate;
    if (key == ignoreKey) return ops.ignore;
    if (key == watchKey) return ops.watch;
    if (key == retryKey) return ops.retry;
    return {};
}

ExportChips offered(const QStringList& keys, bool more, const ExportOps& ops, bool card) {
    ExportChips chips;
    // An empty export is enough here, because the bound function is only tested and not called.
    for (const QString& key : keys)
        if (bound(ops, key, {}, card)) chips.keys << key;
    // The menu needs both operations; with only one of move and remove wired it stays hidden.
    chips.more = more && ops.move && ops.remove;
    return chips;
}

} // namespace

QStringList cardTop(const ExportState& state) {
    switch (state.kind) {
    case Kind::partial:
    case Kind::none:
    case Kind::unknown:
    case Kind::checking:
    case Kind::ok:
        return {openKey, archiveKey};
    case Kind::unavailable:
        return {openKey};
    case Kind::missing:
        return {chooseKey, ignoreKey};
    case Kind::ignored:
        return {openKey, watchKey};
    }
    return {};
}

QStringList cardBottom(const ExportState& state) {
    switch (state.kind) {
    case Kind::missing:
    case Kind::ignored:
        return {};
    case Kind::checking:
        return {cancelKey};
    case Kind::unavailable:
        return {retryKey};
    case Kind::partial:
    case Kind::none:
    case Kind::unknown:
    case Kind::ok:
        return {verifyKey};
    }
    return {};
}

ExportChips card(const ExportState& state, AppMode mode, bool canAdmin, const ExportOps& ops) {
    QStringList keys = cardTop(state);
    const bool standard = mode == AppMode::standard;
    if (!(standard && state.quietInStandard())) keys += cardBottom(state);
    return offered(keys, canAdmin && state.canAdminister(), ops, true);
}

ExportChips row(const ExportState& state, bool checking, AppMode mode, bool canAdmin,
                const ExportOps& ops) {
    // A running check keeps the buttons even when the folder is not present, so it can still be
    // cancelled.
    if (!state.isPresent() && !checking) return {};
    const bool standard = mode == AppMode::standard;
    QStringList keys{openKey, archiveKey};
    // Tested before the quiet rule, so the cancel button also shows in standard mode.
    if (checking)
        keys << cancelKey;
    else if (!(standard && state.quietInStandard()))
        keys << verifyKey;
    return offered(keys, canAdmin && state.canAdminister(), ops, false);
}

bool run(KnownExports& x, const ExportOps& ops, const QString& key, const ExportInfo& e,
         bool card) {
    const auto op = bound(ops, key, e, card);
    if (!op) return false;
    op(x);
    return true;
}

} // namespace ExportActions
