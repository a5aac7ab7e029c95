#include "export/Destinations.h"
#include "foundation/State.h"
#include "model/ExportRunFlow.h"
#include "model/Model.h"
#include "platform/OffMain.h"
#include "platform/OpenPanel.h"

#include <QFileInfo>
#include <QPointer>

namespace {

const QString customId = QStringLiteral("custom");
// The last folder used, while another one chosen since is offered beside it.
const QString lastCustomId = QStringLiteral("custom.last");

QString lastComponent(const QString& path) {
    return path.section(u'/', -1, -1, QString::SectionSkipEmpty);
}

Dest customDestAt(const QString& path, const QString& id = customId) {
    return {id,
            DestKind::custom,
            lastComponent(path),
            QStringLiteral("dest.custom.sub"),
            path,
            QStringLiteral("folder.badge.plus")};
}

std::optional<Dest> withId(const QList<Dest>& dests, const QString& id) {
    for (const Dest& d : dests)
        if (d.id == id) return d;
    return std::nullopt;
}

} // namespace

QList<Dest> ExportRunFlow::destCandidates() const {
    QList<Dest> list = Destinations::detect();
    if (customDest()) list.append(*customDest());
    return list;
}

void ExportRunFlow::goExportWhere() {
    lastDestId_ = State::get(QStringLiteral("exportDestId"));
    lastDestPath_ = State::get(QStringLiteral("exportDestPath"));
    lastDestTitle_ = State::get(QStringLiteral("exportDestTitle"));
    const QList<Dest> list = destCandidates();
    setDests(list);
    // A destination that went away meanwhile is not chosen silently.
    if (!withId(list, destId())) setDestId({});
    setICloudAck(false);
    syncZipDefault();
    // The folders are looked at anew on each visit; the last custom folder is offered once it
    // is known to be there.
    ++destVisit_;
    probesLeft_ = 0;
    probing_.clear();
    setDestSyncs({});
    QStringList paths;
    for (const Dest& d : list)
        if (!syncsToICloud(d) && !paths.contains(d.path)) paths.append(d.path);
    const bool lastIsCustom =
        lastDestId_ == customId && !lastDestPath_.isEmpty() && !lastDestIn(list);
    probeDests(paths, lastIsCustom ? lastDestPath_ : QString());
    // Free space changes between visits.
    readDestSpace();
    model_.setStep(Step::exportWhere);
}

void ExportRunFlow::probeDests(const QStringList& wanted, const QString& lastCustom) {
    struct Found {
        SyncMap syncs;
        bool lastThere = false;
    };
    QStringList paths;
    for (const QString& path : wanted)
        if (!destSyncs().contains(path) && !probing_.contains(path)) paths.append(path);
    if (paths.isEmpty() && lastCustom.isEmpty()) return;
    for (const QString& path : paths)
        probing_.insert(path);
    ++probesLeft_;
    setDestsProbing(true);
    platform::offMain(
        this,
        [paths, lastCustom] {
            Found found;
            for (const QString& path : paths)
                found.syncs.insert(path, Destinations::syncsToICloud(path));
            found.lastThere = !lastCustom.isEmpty() && QFileInfo::exists(lastCustom);
            if (found.lastThere)
                found.syncs.insert(lastCustom, Destinations::syncsToICloud(lastCustom));
            return found;
        },
        [this, visit = destVisit_, paths, lastCustom](const Found& found) {
            if (visit != destVisit_) return; // an earlier visit's look
            for (const QString& path : paths)
                probing_.remove(path);
            SyncMap syncs = destSyncs();
            syncs.insert(found.syncs);
            setDestSyncs(syncs);
            if (found.lastThere && !lastDestIn(dests())) {
                // Beside a folder chosen since, the last one keeps a row of its own.
                QList<Dest> list = dests();
                const bool chosen = withId(list, customId).has_value();
                const Dest last = customDestAt(lastCustom, chosen ? lastCustomId : customId);
                if (!chosen) setCustomDest(last);
                list.append(last);
                setDests(list);
            }
            if (--probesLeft_ == 0) setDestsProbing(false);
        });
}

void ExportRunFlow::lookAtChosenDest() {
    const auto chosen = selectedDest();
    if (chosen && !syncsToICloud(*chosen)) probeDests({chosen->path});
}

std::optional<Dest> ExportRunFlow::selectedDest() const {
    return withId(dests(), destId());
}

void ExportRunFlow::selectDest(const Dest& d) {
    setDestId(d.id);
    setICloudAck(false);
    syncZipDefault();
    // A refusal of the place chosen before (it could not be written, say) no longer stands.
    model_.setErrorText(std::nullopt);
}

void ExportRunFlow::syncZipDefault() {
    const auto chosen = selectedDest();
    setUseZip(chosen && chosen->zipDefault());
}

void ExportRunFlow::chooseCustomDest() {
    platform::OpenPanel::Request request;
    request.message = model_.t(QStringLiteral("exp.where"));
    request.prompt = model_.t(QStringLiteral("nav.next"));
    request.createFolders = true;
    // It opens where the user chose last: the folder chosen now, else the last one used.
    if (customDest())
        request.startIn = customDest()->path;
    else if (lastDestId_ == customId)
        request.startIn = lastDestPath_;
    QPointer<ExportRunFlow> self(this);
    platform::openPanel().choose(request, [self](const std::optional<QString>& folder) {
        if (!self || !folder || folder->isEmpty()) return;
        QList<Dest> list = self->dests();
        // A folder offered already (the last one, say) is chosen as it is.
        for (const Dest& d : list)
            if (d.kind == DestKind::custom && d.path == *folder) {
                self->selectDest(d);
                return;
            }
        const Dest picked = customDestAt(*folder);
        self->setCustomDest(picked);
        // The folder chosen before goes; the last place used keeps its row.
        const auto last = self->lastDestIn(list);
        list.removeIf(
            [&](const Dest& d) { return d.id == customId && !(last && last->id == customId); });
        for (Dest& d : list)
            if (d.id == customId) d.id = lastCustomId;
        list.append(picked);
        self->setDests(list);
        self->selectDest(picked);
    });
}

// The place used last among `list`: a folder of the user's by its path, so that another one
// chosen since is never taken for it; any other place by its id.
std::optional<Dest> ExportRunFlow::lastDestIn(const QList<Dest>& list) const {
    if (lastDestId_.isEmpty()) return std::nullopt;
    if (lastDestId_ != customId) return withId(list, lastDestId_);
    for (const Dest& d : list)
        if (d.kind == DestKind::custom && d.path == lastDestPath_) return d;
    return std::nullopt;
}

std::optional<Dest> ExportRunFlow::lastDest() const {
    if (auto found = lastDestIn(dests())) return found;
    if (lastDestId_.isEmpty() || lastDestPath_.isEmpty()) return std::nullopt;
    // Whether a folder of the user's is still there is not known yet.
    if (lastDestId_ == customId && destsProbing()) return std::nullopt;
    const QString title = lastDestTitle_.isEmpty() ? lastComponent(lastDestPath_) : lastDestTitle_;
    // The place is not connected now: offered as a reminder only.
    return Dest{lastDestId_,   DestKind::custom,
                title,         QStringLiteral("ex.unavail"),
                lastDestPath_, QStringLiteral("externaldrive.badge.xmark")};
}

bool ExportRunFlow::lastDestAvailable() const {
    return lastDestIn(dests()).has_value();
}

std::optional<bool> ExportRunFlow::syncsToICloud(const Dest& d) const {
    // Volumes are not looked at: a share that stopped answering would hold the look.
    if (d.kind == DestKind::network || d.kind == DestKind::external) return false;
    if (d.kind == DestKind::icloud) return true;
    if (d.kind == DestKind::cloud) return false; // a library of its own, never in iCloud Drive
    const auto found = destSyncs().constFind(d.path);
    if (found == destSyncs().cend()) return std::nullopt;
    return *found;
}

std::optional<ExportRunFlow::DestWarning> ExportRunFlow::destWarning(const Dest& d) const {
    if (syncsToICloud(d).value_or(false))
        return DestWarning{model_.t(QStringLiteral("dest.icloudWarn")), true};
    if (d.kind == DestKind::cloud)
        return DestWarning{model_.t(QStringLiteral("dest.cloudWarn")), true};
    return std::nullopt;
}

bool ExportRunFlow::ackBlocks() const {
    const auto chosen = selectedDest();
    if (!chosen) return false;
    // Whether the folder needs the acknowledgement is not known yet.
    if (!syncsToICloud(*chosen)) return true;
    if (iCloudAck()) return false;
    const auto warning = destWarning(*chosen);
    return warning && warning->second;
}

Dest ExportRunFlow::destFor(const PausedExport& paused) const {
    for (const Dest& d : destCandidates())
        if (d.id == paused.destId && d.path == paused.destPath) return d;
    return customDestAt(paused.destPath, paused.destId);
}
