#include "ui/pro/ProCleanupPanelState.h"

#include "freespace/CleanupModel.h"
#include "ui/pro/ProPalette.h"
#include "ui/pro/ProPanelRules.h"

namespace {

DonutSlice sliceOf(const QVariantMap& map) {
    DonutSlice s;
    s.id = map.value(QStringLiteral("id")).toInt();
    if (map.value(QStringLiteral("hasKey")).toBool())
        s.key = map.value(QStringLiteral("key")).toString();
    return s;
}

} // namespace

QList<QMetaObject::Connection> ProCleanupPanelState::follow(Model& m) {
    CleanupModel* c = m.cleanup();
    return on(&m, &Model::modeChanged) +
           on(c, &CleanupModel::enabledChanged, &CleanupModel::sectionChanged,
              &CleanupModel::stageChanged, &CleanupModel::summaryChanged,
              &CleanupModel::proFolderChanged, &CleanupModel::proYearChanged);
}

CleanupModel* ProCleanupPanelState::cleanup() const {
    return model() ? model()->cleanup() : nullptr;
}

bool ProCleanupPanelState::shown() const {
    const CleanupModel* c = cleanup();
    return c && c->enabled() && c->section() == CleanupModel::Section::free &&
           c->stage() == CleanupModel::Stage::pick;
}

bool ProCleanupPanelState::hasSummary() const {
    return cleanup() && cleanup()->summary().has_value();
}

qint64 ProCleanupPanelState::totalBytes() const {
    qint64 bytes = 0;
    if (cleanup())
        for (const Cleanup::Candidate& c : cleanup()->proEligible())
            bytes += c.bytes;
    return bytes;
}

QString ProCleanupPanelState::countText() const {
    return cleanup() ? model()->countText(cleanup()->proEligible().size()) : QString();
}

QString ProCleanupPanelState::canFree() const {
    if (!model()) return {};
    return model()->t(QStringLiteral("pro.f.canFree"),
                      {{QStringLiteral("s"), CleanupModel::size(totalBytes())}});
}

QString ProCleanupPanelState::stays() const {
    if (!model()) return {};
    return model()->t(QStringLiteral("pro.f.stays2"),
                      {{QStringLiteral("n"), model()->countText(cleanup()->summaryKeptCount())}});
}

QString ProCleanupPanelState::sizeText() const {
    return CleanupModel::size(totalBytes());
}

QString ProCleanupPanelState::numberText() const {
    return cleanup() ? model()->num(cleanup()->proEligible().size()) : QString();
}

QList<DonutSlice> ProCleanupPanelState::folderChart() const {
    if (!model()) return {};
    const Model* m = model();
    const auto items = ProCleanup::folderItems(
        cleanup()->proEligible(true, false),
        [m](const QString& account) { return m->accLabel(account); },
        m->t(QStringLiteral("cl.nofolder")));
    return ProPalette::slices(items, m->t(QStringLiteral("pro.c.other")));
}

QList<DonutSlice> ProCleanupPanelState::yearChart() const {
    if (!model()) return {};
    return ProPalette::slices(ProCleanup::yearItems(cleanup()->proEligible(false, true)),
                              model()->t(QStringLiteral("pro.c.other")));
}

QVariantList ProCleanupPanelState::folderSlices() const {
    return ProPalette::forQml(folderChart());
}

QStringList ProCleanupPanelState::folderValues() const {
    QStringList out;
    for (const DonutSlice& s : folderChart())
        out << CleanupModel::size(qint64(s.value));
    return out;
}

QString ProCleanupPanelState::folderKey() const {
    const auto& pick = cleanup() ? cleanup()->proFolder() : std::nullopt;
    return pick ? ProCleanup::folderKey(pick->acc, pick->key) : QString();
}

QVariantList ProCleanupPanelState::yearSlices() const {
    return ProPalette::forQml(yearChart());
}

QStringList ProCleanupPanelState::yearValues() const {
    QStringList out;
    for (const DonutSlice& s : yearChart())
        out << model()->num(qint64(s.value));
    return out;
}

QString ProCleanupPanelState::yearKey() const {
    const auto& pick = cleanup() ? cleanup()->proYear() : std::nullopt;
    return pick ? QString::number(*pick) : QString();
}

QString ProCleanupPanelState::folderChip() const {
    const auto& pick = cleanup() ? cleanup()->proFolder() : std::nullopt;
    if (!pick) return {};
    const QString folder =
        pick->key.isEmpty() ? model()->t(QStringLiteral("cl.nofolder")) : pick->key;
    return CleanupModel::shortFolder(folder) + QStringLiteral("  \u2715");
}

QString ProCleanupPanelState::yearChip() const {
    const auto& pick = cleanup() ? cleanup()->proYear() : std::nullopt;
    if (!pick) return {};
    return (*pick == 0 ? QStringLiteral("\u2014") : QString::number(*pick)) +
           QStringLiteral("  \u2715");
}

void ProCleanupPanelState::pickFolder(const QVariantMap& slice) {
    if (cleanup())
        cleanup()->setProFolder(ProCleanup::pickFolder(sliceOf(slice), cleanup()->proFolder()));
}

void ProCleanupPanelState::pickYear(const QVariantMap& slice) {
    if (cleanup())
        cleanup()->setProYear(ProCleanup::pickYear(sliceOf(slice), cleanup()->proYear()));
}

void ProCleanupPanelState::clearFolder() {
    if (cleanup()) cleanup()->setProFolder(std::nullopt);
}

void ProCleanupPanelState::clearYear() {
    if (cleanup()) cleanup()->setProYear(std::nullopt);
}

void ProCleanupPanelState::clearAll() {
    clearFolder();
    clearYear();
}
