/*
 * Gathers the exports the model can offer: those found in the history, then those added by hand,
 * each root once. The gathering runs off the main thread on a copy of the manifest answers, and
 * the result comes back to the model, which puts the current export in if it is absent and resets
 * a finished run whose roots are no longer listed. A request counter ties each answer to its
 * question, so only the latest one changes the list.
 */
#include "freespace/CleanupModel.h"

#include "export/AddedExports.h"
#include "foundation/ExportLocations.h"
#include "foundation/History.h"
#include "platform/OffMain.h"

#include <QFileInfo>

#include <algorithm>
#include <functional>

namespace {

// An answer already in `manifests` wins over the disk, even when it is false; only unknown roots
// cost a file check. `root` must end in "/", as the file name is joined on directly.
bool readable(const QString& root, const CleanupModel::Manifests& manifests) {
    const auto answered = manifests.constFind(root);
    if (answered != manifests.cend()) return *answered;
    return QFileInfo::exists(root + QStringLiteral("MANIFEST.csv"));
}

// The closing "/" is cut first, since a path ending in it has an empty file name: "/x/Mail/"
// stamped "2024-05-01 10:00" becomes "2024-05-01 10:00 · Mail".
CleanupModel::ExportRef ref(const QString& root, const QString& stamp) {
    return {root, stamp + QStringLiteral(" · ") + QFileInfo(root.chopped(1)).fileName()};
}

// Every export the history names (the latest first) and then those added by hand, each once and
// not forgotten, that `keep` accepts; with the stamp its title begins with.
QList<CleanupModel::ExportRef> named(const std::function<bool(const QString&)>& keep) {
    const ExportLocations::Table moves = ExportLocations::load();
    QSet<QString> taken;
    QList<CleanupModel::ExportRef> list;
    const QList<HistoryEvent> events = History::essentials();
    for (auto it = events.crbegin(); it != events.crend(); ++it) {
        if ((it->type != u"export" && it->type != u"exportBad") || it->c.isEmpty()) continue;
        const QString root = ExportLocations::normalize(it->c);
        // `keep` comes last because it may reach the disk.
        if (taken.contains(root) || ExportLocations::isForgotten(root, moves) || !keep(root))
            continue;
        taken.insert(root);
        list.append(ref(root, it->ts));
    }
    for (const QString& added : AddedExports::roots()) {
        const QString root = ExportLocations::normalize(added);
        if (taken.contains(root) || !keep(root)) continue;
        taken.insert(root);
        list.append(ref(root, AddedExports::date(root)));
    }
    return list;
}

} // namespace

QList<CleanupModel::ExportRef> CleanupModel::knownExports(const Manifests& manifests) {
    QList<ExportRef> list =
        named([&manifests](const QString& root) { return readable(root, manifests); });
    // Titles begin with their "yyyy-MM-dd HH:mm" stamp: newest first, gathering order within a
    // minute.
    std::stable_sort(list.begin(), list.end(), [](const ExportRef& a, const ExportRef& b) {
        return a.title.left(16) > b.title.left(16);
    });
    return list;
}

// Accepts every root without looking for its manifest, so an export that is out of reach at the
// moment still counts as named.
QSet<QString> CleanupModel::namedExportRoots() {
    QSet<QString> roots;
    for (const ExportRef& e : named([](const QString&) { return true; }))
        roots.insert(e.root);
    return roots;
}

void CleanupModel::refreshExports() {
    listExports(false);
}

void CleanupModel::followExports(const Manifests& manifests) {
    manifests_ = manifests;
    listExports(true);
}

void CleanupModel::listExports(bool tell) {
    // Two listings may overlap and finish in either order; the number taken here lets the older
    // answer be dropped.
    const int request = ++exportsRequest_;
    platform::offMain(
        this, [manifests = manifests_] { return knownExports(manifests); },
        [this, request, tell](ExportRefs known) {
            if (request != exportsRequest_) return;
            // Asked before the current export is put in front: otherwise that addition could make
            // a vanished run root look listed.
            const bool runListed = listsRunRoots(known);
            if (current() && std::none_of(known.cbegin(), known.cend(), [&](const ExportRef& e) {
                    return e.root == current()->root;
                }))
                known.prepend(*current());
            const bool cameOrWent = known != exports();
            setExports(known);
            if (stage() == Stage::done && !runListed) resetFlow();
            if (tell && cameOrWent) emit exportsCameOrWent();
        });
}

// True when no run has moved anything, so an empty `runMoved_` never causes a reset.
bool CleanupModel::listsRunRoots(const ExportRefs& listed) const {
    return std::all_of(runMoved_.keyBegin(), runMoved_.keyEnd(), [&](const QString& root) {
        return std::any_of(listed.cbegin(), listed.cend(),
                           [&](const ExportRef& e) { return e.root == root; });
    });
}
