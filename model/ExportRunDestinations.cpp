#include "export/Destinations.h"
#include "foundation/State.h"
#include "model/ExportRunFlow.h"
#include "model/Model.h"
#include "platform/OpenPanel.h"

#include <QFileInfo>
#include <QPointer>

namespace {

const QString customId = QStringLiteral("custom");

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
    QList<Dest> list = destCandidates();
    lastDestId_ = State::get(QStringLiteral("exportDestId"));
    const QString lastPath = State::get(QStringLiteral("exportDestPath"));
    if (lastDestId_ == customId && !customDest() && !lastPath.isEmpty() &&
        QFileInfo::exists(lastPath)) {
        setCustomDest(customDestAt(lastPath));
        list.append(*customDest());
    }
    setDests(list);
    // A destination that went away meanwhile is not chosen silently.
    if (!withId(list, destId())) setDestId({});
    setICloudAck(false);
    syncZipDefault();
    // Free space changes between visits.
    readDestSpace();
    model_.setStep(Step::exportWhere);
}

std::optional<Dest> ExportRunFlow::selectedDest() const {
    return withId(dests(), destId());
}

void ExportRunFlow::selectDest(const Dest& d) {
    setDestId(d.id);
    setICloudAck(false);
    syncZipDefault();
}

void ExportRunFlow::syncZipDefault() {
    const auto chosen = selectedDest();
    setUseZip(chosen && chosen->zipDefault());
}

void ExportRunFlow::chooseCustomDest() {
    QPointer<ExportRunFlow> self(this);
    platform::openPanel().chooseFolder(
        model_.t(QStringLiteral("nav.next")), [self](const std::optional<QString>& folder) {
            if (!self || !folder || folder->isEmpty()) return;
            const Dest picked = customDestAt(*folder);
            self->setCustomDest(picked);
            QList<Dest> list = self->dests();
            list.removeIf([](const Dest& d) { return d.id == customId; });
            list.append(picked);
            self->setDests(list);
            self->selectDest(picked);
        });
}

std::optional<Dest> ExportRunFlow::lastDest() const {
    if (lastDestId_.isEmpty()) return std::nullopt;
    if (auto found = withId(dests(), lastDestId_)) return found;
    const QString path = State::get(QStringLiteral("exportDestPath"));
    if (path.isEmpty()) return std::nullopt;
    QString title = State::get(QStringLiteral("exportDestTitle"));
    if (title.isEmpty()) title = lastComponent(path);
    // The place is not connected now: offered as a reminder only.
    return Dest{lastDestId_, DestKind::custom,
                title,       QStringLiteral("ex.unavail"),
                path,        QStringLiteral("externaldrive.badge.xmark")};
}

bool ExportRunFlow::lastDestAvailable() const {
    return !lastDestId_.isEmpty() && withId(dests(), lastDestId_).has_value();
}

std::optional<ExportRunFlow::DestWarning> ExportRunFlow::destWarning(const Dest& d) const {
    // Volumes are not asked: a share that stopped answering would hold the window.
    const bool onVolume = d.kind == DestKind::network || d.kind == DestKind::external;
    if (d.kind == DestKind::icloud || (!onVolume && Destinations::syncsToICloud(d.path)))
        return DestWarning{model_.t(QStringLiteral("dest.icloudWarn")), true};
    if (d.kind == DestKind::cloud)
        return DestWarning{model_.t(QStringLiteral("dest.cloudWarn")), true};
    return std::nullopt;
}

bool ExportRunFlow::ackBlocks() const {
    const auto chosen = selectedDest();
    if (!chosen || iCloudAck()) return false;
    const auto warning = destWarning(*chosen);
    return warning && warning->second;
}

Dest ExportRunFlow::destFor(const PausedExport& paused) const {
    for (const Dest& d : destCandidates())
        if (d.id == paused.destId && d.path == paused.destPath) return d;
    return customDestAt(paused.destPath, paused.destId);
}
