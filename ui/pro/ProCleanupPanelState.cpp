/*
 * Works out the free-space panel's figures and charts in reread() and serves them from fields, so
 * the getters don't walk the candidates again. The folder and year picks live in CleanupModel, not
 * here: a click or a cleared chip writes them there, and the signals joined in follow() bring
 * reread() back with the narrowed list. Texts are built at each read from the kept figures and the
 * model.
 */
#include "ui/pro/ProCleanupPanelState.h"

#include "freespace/CleanupModel.h"
#include "ui/pro/ProPalette.h"
#include "ui/pro/ProPanelRules.h"

namespace {

DonutSlice sliceOf(const QVariantMap& map) {
    DonutSlice s;
    s.id = map.value(QStringLiteral("id")).toInt();
    // The key is set only when the map says it has one, so a slice without a key stays different
    // from one whose key is the empty text.
    if (map.value(QStringLiteral("hasKey")).toBool())
        s.key = map.value(QStringLiteral("key")).toString();
    return s;
}

} // namespace

QList<QMetaObject::Connection> ProCleanupPanelState::follow(Model& m) {
    CleanupModel* c = m.cleanup();
    QList<QMetaObject::Connection> out;
    const auto again = [this] { reread(); };
    // One loop can hold these signals because they share one signature; modeChanged belongs to
    // Model and is connected apart.
    for (auto signal : {&CleanupModel::enabledChanged, &CleanupModel::sectionChanged,
                        &CleanupModel::stageChanged, &CleanupModel::summaryChanged,
                        &CleanupModel::proFolderChanged, &CleanupModel::proYearChanged})
        out << connect(c, signal, this, again);
    out << connect(&m, &Model::modeChanged, this, again);
    return out;
}

void ProCleanupPanelState::reread() {
    // Cleared before the model is looked at, so without one the panel falls back to zero and empty
    // charts instead of keeping old figures.
    count_ = 0;
    bytes_ = 0;
    folderChart_.clear();
    yearChart_.clear();
    if (const Model* m = model()) {
        const CleanupModel& c = *m->cleanup();
        const QList<Cleanup::Candidate> picked = c.proEligible();
        count_ = int(picked.size());
        for (const Cleanup::Candidate& one : picked)
            bytes_ += one.bytes;
        const QString other = m->t(QStringLiteral("pro.c.other"));
        // The charts don't reuse the picked list: each is built without its own pick, so after a
        // click on one folder the other folders stay in the chart to be chosen. The year chart
        // does the same for years.
        folderChart_ =
            ProPalette::slices(ProCleanup::folderItems(
                                   c.proEligible(true, false),
                                   [m](const QString& account) { return m->accLabel(account); },
                                   m->t(QStringLiteral("cl.nofolder"))),
                               other);
        yearChart_ = ProPalette::slices(ProCleanup::yearItems(c.proEligible(false, true)), other);
    }
    // The base's part comes last, so whatever it sets off reads the new figures and charts.
    ModelStateReader::reread();
}

CleanupModel* ProCleanupPanelState::cleanup() const {
    return model() ? model()->cleanup() : nullptr;
}

bool ProCleanupPanelState::shown() const {
    const CleanupModel* c = cleanup();
    return c && c->enabled() && c->section() == CleanupModel::Section::free &&
           c->stage() == CleanupModel::Stage::pick;
}

bool ProCleanupPanelState::pro() const {
    return model() && model()->mode() == AppMode::pro;
}

bool ProCleanupPanelState::hasSummary() const {
    return cleanup() && cleanup()->summary().has_value();
}

QString ProCleanupPanelState::countText() const {
    return model() ? model()->countText(count_) : QString();
}

QString ProCleanupPanelState::canFree() const {
    if (!model()) return {};
    return model()->t(QStringLiteral("pro.f.canFree"),
                      {{QStringLiteral("s"), CleanupModel::size(bytes_)}});
}

QString ProCleanupPanelState::stays() const {
    if (!model()) return {};
    return model()->t(QStringLiteral("pro.f.stays2"),
                      {{QStringLiteral("n"), model()->countText(cleanup()->summaryKeptCount())}});
}

QString ProCleanupPanelState::sizeText() const {
    return CleanupModel::size(bytes_);
}

QString ProCleanupPanelState::numberText() const {
    return model() ? model()->num(count_) : QString();
}

QVariantList ProCleanupPanelState::folderSlices() const {
    return ProPalette::forQml(folderChart_);
}

// One text per slice of folderChart_, in the same order, so a text and its slice share an index.
QStringList ProCleanupPanelState::folderValues() const {
    QStringList out;
    for (const DonutSlice& s : folderChart_)
        out << CleanupModel::size(qint64(s.value));
    return out;
}

QString ProCleanupPanelState::folderKey() const {
    // The conditional yields a temporary optional, which the const reference keeps alive to the
    // end of the function. The chip getters and yearKey() use the same form.
    const auto& pick = cleanup() ? cleanup()->proFolder() : std::nullopt;
    return pick ? ProCleanup::folderKey(pick->acc, pick->key) : QString();
}

QVariantList ProCleanupPanelState::yearSlices() const {
    return ProPalette::forQml(yearChart_);
}

QStringList ProCleanupPanelState::yearValues() const {
    QStringList out;
    // model() is used unchecked here: the loop relies on reread() leaving yearChart_ empty when
    // there is no model.
    for (const DonutSlice& s : yearChart_)
        out << model()->num(qint64(s.value));
    return out;
}

QString ProCleanupPanelState::yearKey() const {
    const auto& pick = cleanup() ? cleanup()->proYear() : std::nullopt;
    // Year 0 gives "0" here, so it stays apart from the empty text for no pick, while its chip
    // shows a dash.
    return pick ? QString::number(*pick) : QString();
}

QString ProCleanupPanelState::folderChip() const {
    const auto& pick = cleanup() ? cleanup()->proFolder() : std::nullopt;
    if (!pick) return {};
    // A pick with an empty key is a real pick, of the messages without a folder, and needs a name
    // of its own on the chip.
    const QString folder =
        pick->key.isEmpty() ? model()->t(QStringLiteral("cl.nofolder")) : pick->key;
    return CleanupModel::shortFolder(folder) + QStringLiteral("  \u2715");
}

QString ProCleanupPanelState::yearChip() const {
    const auto& pick = cleanup() ? cleanup()->proYear() : std::nullopt;
    if (!pick) return {};
    // 2023 gives "2023" and the cross; year 0 shows a dash before it.
    return (*pick == 0 ? QStringLiteral("\u2014") : QString::number(*pick)) +
           QStringLiteral("  \u2715");
}

void ProCleanupPanelState::pickFolder(const QVariantMap& slice) {
    // The current pick goes in along with the slice, since the result depends on both: a click can
    // set a pick or take it back.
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
    // Two separate changes, so readers may see a moment when only the year pick is left.
    clearFolder();
    clearYear();
}
