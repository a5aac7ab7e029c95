/*
 * Gathers the known exports from history events and from folders added by hand, and sorts them by
 * account. Folders are compared in one slash-ended spelling, so a set of taken roots is enough to
 * keep each one listed once. The account queries all start from allExports(), which puts the last
 * export ahead of the earlier ones. Adding a folder runs from the panel to a worker and back, with
 * addingExport_ held for the whole trip.
 */
#include "export/AddedExports.h"
#include "export/ExportAccounts.h"
#include "foundation/ExportLocations.h"
#include "foundation/Log.h"
#include "foundation/TableReading.h"
#include "model/Fmt.h"
#include "model/HistoryRows.h"
#include "model/KnownExports.h"
#include "model/Model.h"
#include "platform/OffMain.h"
#include "platform/OpenPanel.h"

#include <QPointer>
#include <QSet>

#include <algorithm>

namespace {

// Gives a folder one spelling for set lookups: "/a/b" and "/a/b/" both become "/a/b/". An empty
// root would turn into "/", so emptiness has to be tested before the call.
QString withSlash(const QString& root) {
    return root.endsWith(u'/') ? root : root + u'/';
}

} // namespace

QList<ExportInfo> KnownExports::earlierExports(const QList<HistoryEvent>& from,
                                               const QString& excluding) {
    QSet<QString> taken;
    // The excluded folder counts as taken from the start, so its events drop out just like
    // repeats.
    if (!excluding.isEmpty()) taken.insert(withSlash(excluding));
    const ExportLocations::Table table = ExportLocations::load();
    QList<ExportInfo> out;
    // Walking backwards is what lets the newer event win; it relies on the history being stored
    // oldest first.
    for (auto it = from.crbegin(); it != from.crend(); ++it) {
        const HistoryEvent& ev = *it;
        // Good and bad exports compete for the same folder: a newer "exportBad" hides an older
        // "export", and the entry is then not ok.
        if (ev.type != u"export" && ev.type != u"exportBad") continue;
        if (ev.c.isEmpty() || ExportLocations::isForgotten(ev.c, table)) continue;
        const QString key = withSlash(ev.c);
        // A newer event of the same folder always wins over an older one.
        if (taken.contains(key)) continue;
        taken.insert(key);
        ExportInfo e{ev.ts, int(Tables::readInt(ev.a)), ev.b,
                     key,   ev.type == u"export",       ExportAccounts::split(ev.d)};
        followMove(e, table);
        out.append(e);
    }
    return out;
}

// Rewrites only the displayed destination, and only when the root is the target of a recorded
// move; the root itself stays as it was.
void KnownExports::followMove(ExportInfo& e, const ExportLocations::Table& table) {
    if (e.root.isEmpty()) return;
    const QString root = ExportLocations::normalize(e.root);
    if (std::any_of(table.moves.cbegin(), table.moves.cend(),
                    [&](const QString& to) { return to == root; }))
        e.dest = HistoryRows::prettyPath(e.root);
}

// Entries of the list win over an added folder with the same root. The latest root only blocks its
// duplicate; it is not put into the result.
QList<ExportInfo> KnownExports::withAdded(const QList<ExportInfo>& list,
                                          const QString& latestRoot) {
    QSet<QString> taken;
    for (const ExportInfo& e : list)
        if (!e.root.isEmpty()) taken.insert(withSlash(e.root));
    if (!latestRoot.isEmpty()) taken.insert(withSlash(latestRoot));
    QList<ExportInfo> out = list;
    for (const QString& root : AddedExports::roots()) {
        const QString key = withSlash(root);
        if (taken.contains(key)) continue;
        taken.insert(key);
        out.append(AddedExports::info(key));
    }
    // The times are compared as text, so they must be written in a form whose text order is time
    // order. With equal times, entries of the list stay ahead of added ones.
    std::stable_sort(out.begin(), out.end(),
                     [](const ExportInfo& a, const ExportInfo& b) { return a.at > b.at; });
    return out;
}

QList<ExportInfo> KnownExports::allExports() const {
    QList<ExportInfo> out;
    if (!lastExport().at.isEmpty()) out.append(lastExport());
    out.append(earlierExports());
    return out;
}

// The accounts recorded with the export come first, then the cache by root. An empty result means
// the accounts are unknown, not that there are none.
QStringList KnownExports::accountsOf(const ExportInfo& e) const {
    if (!e.accounts.isEmpty()) return e.accounts;
    return exportAccCache().value(e.root);
}

QStringList KnownExports::exportedAccounts() const {
    QStringList out;
    for (const ExportInfo& e : allExports())
        for (const QString& name : accountsOf(e))
            if (!out.contains(name)) out.append(name);
    return out;
}

// The selected account may have no export left; then the first known name stands in, or an empty
// string when there are no names.
QString KnownExports::shownExportAcc() const {
    const QStringList names = exportedAccounts();
    if (names.contains(exportAcc())) return exportAcc();
    return names.value(0);
}

// An export whose accounts are unknown is kept for whichever account is asked, so it does not
// vanish from the list. An empty account keeps everything.
QList<ExportInfo> KnownExports::exportsFor(const QString& acc) const {
    QList<ExportInfo> out;
    for (const ExportInfo& e : allExports()) {
        const QStringList names = accountsOf(e);
        if (names.isEmpty() || acc.isEmpty() || names.contains(acc)) out.append(e);
    }
    return out;
}

void KnownExports::addExistingExport() {
    // The panel may answer after this object is gone, so the callback holds a guarded pointer.
    QPointer<KnownExports> self(this);
    platform::openPanel().chooseFolder(model_.t(QStringLiteral("exp.add.panel")),
                                       [self](const std::optional<QString>& folder) {
                                           if (self && folder) self->addExport(*folder);
                                       });
}

void KnownExports::addExport(const QString& folder) {
    // A second addition while one runs could record the same folder twice.
    if (addingExport_) return;
    addingExport_ = true;
    model_.setErrorText(std::nullopt);
    model_.setMessage(std::nullopt);
    // The roots are collected before the worker starts, which then uses its own copies and leaves
    // the members alone.
    QStringList known;
    for (const ExportInfo& e : allExports())
        known.append(e.root);
    struct Added {
        AddedExports::Result result;
        QString date; // only for an added folder
    };
    // The folder may lie on a slow or vanished volume.
    platform::offMain(
        this,
        [folder, known] {
            Added a{AddedExports::add(folder, known), {}};
            if (a.result.kind == AddedExports::Result::Kind::added)
                a.date = AddedExports::date(a.result.root);
            return a;
        },
        [this, folder](const Added& a) {
            // Cleared before the outcome is looked at, so whichever way it ended, another folder
            // can be added.
            addingExport_ = false;
            switch (a.result.kind) {
            case AddedExports::Result::Kind::added:
                model_.setMessage(model_.t(QStringLiteral("exp.add.done"),
                                           {{QStringLiteral("d"), Fmt::when(a.date)}}));
                Log::i(QStringLiteral("export adăugat din folder existent: ") + a.result.root);
                model_.health()->refreshStatus();
                break;
            case AddedExports::Result::Kind::notExport:
                model_.setErrorText(model_.t(QStringLiteral("exp.add.notExport")));
                break;
            case AddedExports::Result::Kind::already:
                model_.setMessage(model_.t(QStringLiteral("exp.add.already")));
                break;
            case AddedExports::Result::Kind::notRecorded:
                model_.setErrorText(model_.t(QStringLiteral("exp.add.notRecorded")));
                Log::i(QStringLiteral("exportul adăugat nu a putut fi înregistrat: ") + folder);
                break;
            }
        });
}
