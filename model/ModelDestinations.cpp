/*
 * Decides where an export goes: gathers the detected places and a folder picked by hand, recalls
 * the last one used, and sets the zip default and the cloud warning. goExportWhere() fills dests()
 * on entry, and selectedDest() looks the chosen id up there, so list and id must be set before
 * syncZipDefault() runs. Choosing a place withdraws an earlier acknowledgement.
 */
#include "export/Destinations.h"
#include "foundation/State.h"
#include "model/Model.h"
#include "platform/OpenPanel.h"

#include <QFileInfo>
#include <QPointer>

namespace {

const QString customId = QStringLiteral("custom");

QString lastComponent(const QString& path) {
    // Empty parts are skipped, so a path with a slash at its end still gives a name:
    // /Volumes/Disk/ gives Disk.
    return path.section(u'/', -1, -1, QString::SectionSkipEmpty);
}

// The id can be another than custom, since destFor() rebuilds a paused run's place under the id it
// was saved with.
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

QList<Dest> Model::destCandidates() const {
    QList<Dest> list = Destinations::detect();
    if (customDest()) list.append(*customDest());
    return list;
}

void Model::goExportWhere() {
    QList<Dest> list = destCandidates();
    lastDestId = State::get(QStringLiteral("exportDestId"));
    const QString lastPath = State::get(QStringLiteral("exportDestPath"));
    // Brings back the folder used last time, but only if it was a custom one, none is set now and
    // the path still exists.
    if (lastDestId == customId && !customDest() && !lastPath.isEmpty() &&
        QFileInfo::exists(lastPath)) {
        setCustomDest(customDestAt(lastPath));
        list.append(*customDest());
    }
    setDests(list);
    // A destination that went away meanwhile is not chosen silently.
    if (!withId(list, destId())) setDestId({});
    setICloudAck(false);
    syncZipDefault();
    setStep(Step::exportWhere);
}

std::optional<Dest> Model::selectedDest() const {
    return withId(dests(), destId());
}

void Model::selectDest(const Dest& d) {
    setDestId(d.id);
    setICloudAck(false);
    syncZipDefault();
}

// Overwrites the zip setting with the default of the chosen place, or with false when none is
// chosen.
void Model::syncZipDefault() {
    const auto chosen = selectedDest();
    setUseZip(chosen && chosen->zipDefault());
}

void Model::chooseCustomDest() {
    QPointer<Model> self(this);
    platform::openPanel().chooseFolder(
        t(QStringLiteral("nav.next")), [self](const std::optional<QString>& folder) {
            if (!self || !folder || folder->isEmpty()) return;
            const Dest picked = customDestAt(*folder);
            self->setCustomDest(picked);
            QList<Dest> list = self->dests();
            // The list holds one custom place. An older one left in front would be found first by
            // withId(), and the export would go to the old folder.
            list.removeIf([](const Dest& d) { return d.id == customId; });
            list.append(picked);
            // The list comes before the selection, because selectDest() looks the new id up in it
            // for the zip default.
            self->setDests(list);
            self->selectDest(picked);
        });
}

// Looks first among the current places and then falls back on the saved path and title. The
// fallback is not in dests(), so lastDestAvailable() stays false for it. Without a saved id or
// path there is nothing to offer.
std::optional<Dest> Model::lastDest() const {
    if (lastDestId.isEmpty()) return std::nullopt;
    if (auto found = withId(dests(), lastDestId)) return found;
    const QString path = State::get(QStringLiteral("exportDestPath"));
    if (path.isEmpty()) return std::nullopt;
    QString title = State::get(QStringLiteral("exportDestTitle"));
    if (title.isEmpty()) title = lastComponent(path);
    // The place is not connected now: offered as a reminder only.
    return Dest{lastDestId, DestKind::custom,
                title,      QStringLiteral("ex.unavail"),
                path,       QStringLiteral("externaldrive.badge.xmark")};
}

bool Model::lastDestAvailable() const {
    return !lastDestId.isEmpty() && withId(dests(), lastDestId).has_value();
}

// Gives the warning text and whether it must be acknowledged before going on; none for a place
// that needs no warning.
std::optional<Model::DestWarning> Model::destWarning(const Dest& d) const {
    // Volumes are not asked: a share that stopped answering would hold the window.
    const bool onVolume = d.kind == DestKind::network || d.kind == DestKind::external;
    if (d.kind == DestKind::icloud || (!onVolume && Destinations::syncsToICloud(d.path)))
        return DestWarning{t(QStringLiteral("dest.icloudWarn")), true};
    if (d.kind == DestKind::cloud) return DestWarning{t(QStringLiteral("dest.cloudWarn")), true};
    return std::nullopt;
}

// True while the chosen place has a warning that must be acknowledged and has not been. With
// nothing chosen this check does not block.
bool Model::ackBlocks() const {
    const auto chosen = selectedDest();
    if (!chosen || iCloudAck()) return false;
    const auto warning = destWarning(*chosen);
    return warning && warning->second;
}

// Id and path must both match, because custom names whichever folder was picked last. A run paused
// in /A while custom now points to /B gets its place rebuilt from /A.
Dest Model::destFor(const PausedExport& paused) const {
    for (const Dest& d : destCandidates())
        if (d.id == paused.destId && d.path == paused.destPath) return d;
    return customDestAt(paused.destPath, paused.destId);
}
