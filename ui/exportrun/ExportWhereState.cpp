/*
 * Builds the list of destinations, the path preview, the warning and the space note, and decides
 * whether the export can start. reread() fills all of these from the flow, whichever of the
 * followed signals came in, while the setters only hand values to the flow. The list mixes
 * headers, destinations and a closing entry for another folder, told apart by their type role.
 */
#include "ui/exportrun/ExportWhereState.h"

#include "export/Exporter.h"
#include "model/ExportRunFlow.h"
#include "model/Model.h"

namespace {

// A row of `type` with every role the list has; the rest is filled by the caller.
RowList::Row baseRow(const QString& type, const QString& key, const QString& title) {
    // The key identifies the row and is not among the roles named in the constructor. The defaults
    // describe a row that is available and not selected.
    return {{QStringLiteral("key"), key},
            {QStringLiteral("type"), type},
            {QStringLiteral("destId"), QString()},
            {QStringLiteral("title"), title},
            {QStringLiteral("subtitle"), QString()},
            {QStringLiteral("subtitleWarns"), false},
            {QStringLiteral("symbol"), QString()},
            {QStringLiteral("available"), true},
            {QStringLiteral("selected"), false}};
}

RowList::Row header(const QString& key, const QString& title) {
    return baseRow(QStringLiteral("header"), key, title);
}

RowList::Row destRow(const Model& m, const Dest& d, bool available, bool selected) {
    // A Documents folder that syncs to iCloud says so, as a warning.
    const bool syncs =
        d.kind == DestKind::documents && m.exportRun()->syncsToICloud(d).value_or(false);
    // A title that begins with "dest." is a text key and gets translated; one such as "Backup" is
    // shown as it stands.
    const QString title = d.title.startsWith(QLatin1String("dest.")) ? m.t(d.title) : d.title;
    // The prefix keeps a destination's key apart from "head:last", "head:others" and "other",
    // whatever its id is.
    RowList::Row row = baseRow(QStringLiteral("dest"), QStringLiteral("dest:") + d.id, title);
    row.insert(QStringLiteral("destId"), d.id);
    // As long as it is unknown whether the folder syncs, the usual subtitle stays;
    // destSyncsChanged leads to a new reading.
    row.insert(QStringLiteral("subtitle"),
               m.t(syncs ? QStringLiteral("dest.documents.icloud") : d.subKey));
    row.insert(QStringLiteral("subtitleWarns"), syncs);
    row.insert(QStringLiteral("symbol"), d.symbol);
    row.insert(QStringLiteral("available"), available);
    row.insert(QStringLiteral("selected"), selected);
    return row;
}

} // namespace

ExportWhereState::ExportWhereState(QObject* parent)
    : ModelStateReader(parent), rows_({"type", "destId", "title", "subtitle", "subtitleWarns",
                                       "symbol", "available", "selected"}) {}

QList<QMetaObject::Connection> ExportWhereState::follow(Model& model) {
    ExportRunFlow* run = model.exportRun();
    const auto again = [this] { reread(); };
    return {
        connect(run, &ExportRunFlow::destsChanged, this, again),
        connect(run, &ExportRunFlow::destIdChanged, this, again),
        connect(run, &ExportRunFlow::exportLabelChanged, this, again),
        connect(run, &ExportRunFlow::useZipChanged, this, again),
        connect(run, &ExportRunFlow::iCloudAckChanged, this, again),
        connect(run, &ExportRunFlow::exportEstimateChanged, this, again),
        connect(run, &ExportRunFlow::destSpaceChanged, this, again),
        connect(run, &ExportRunFlow::startingChanged, this, again),
        connect(run, &ExportRunFlow::destSyncsChanged, this, again),
        connect(run, &ExportRunFlow::destsProbingChanged, this, again),
        connect(&model, &Model::errorTextChanged, this, again),
        // The last place is read anew each time the step is entered.
        connect(&model, qOverload<>(&Model::stepChanged), this, again),
    };
}

void ExportWhereState::reread() {
    const Model* m = model();
    if (!m) return;
    const ExportRunFlow& run = *m->exportRun();
    const std::optional<Dest> selected = run.selectedDest();
    const std::optional<Dest> last = run.lastDest();
    const bool lastAvailable = run.lastDestAvailable();

    QList<RowList::Row> rows;
    // Both headers depend on a last place: without one, the destinations follow each other with no
    // header at all.
    if (last) {
        rows.append(header(QStringLiteral("head:last"), m->t(QStringLiteral("dest.last"))));
        // A last place that is not available stays in the list but is not shown as selected, even
        // when the flow's selection has its id.
        rows.append(destRow(*m, *last, lastAvailable,
                            lastAvailable && selected && selected->id == last->id));
        rows.append(header(QStringLiteral("head:others"), m->t(QStringLiteral("dest.others"))));
    }
    for (const Dest& d : run.dests()) {
        // It already has its row at the top; a second one would bring the same key into the list
        // twice.
        if (last && d.id == last->id) continue;
        rows.append(destRow(*m, d, true, selected && selected->id == d.id));
    }
    RowList::Row other = baseRow(QStringLiteral("other"), QStringLiteral("other"),
                                 m->t(QStringLiteral("dest.other")));
    other.insert(QStringLiteral("symbol"), QStringLiteral("folder.badge.plus"));
    // Added in every case, so the list has an entry even when no destination is offered.
    rows.append(other);
    rows_.setRows(rows);

    chosen_ = selected.has_value();
    label_ = run.exportLabel();
    pathPreview_.clear();
    if (selected) {
        // The preview uses the cleaned label, not the typed one: a cleaned "Mail" makes it end in
        // "_…_Mail", and a label of which nothing remains drops the second underscore as well.
        const QString cleaned = Exporter::cleanLabel(label_);
        pathPreview_ = m->prettyPath(selected->path) + QStringLiteral("/Dovane-Export_…") +
                       (cleaned.isEmpty() ? QString() : u'_' + cleaned);
    }
    const auto warning = selected ? run.destWarning(*selected) : std::nullopt;
    warning_ = warning ? warning->first : QString();
    ack_ = run.iCloudAck();
    zip_ = run.useZip();
    const std::optional<SpaceNote> note = run.spaceNote();
    note_ = note ? note->text : QString();
    // Info serves both for no note and for a note that neither warns nor blocks, so the level
    // alone does not tell whether there is a text.
    noteLevel_ = !note                              ? Info
                 : note->level == SpaceLevel::block ? Block
                 : note->level == SpaceLevel::warn  ? Warn
                                                    : Info;
    // No note while the destination's volume is being read: spaceBlocks() then says whether
    // Start waits for it.
    const bool spaceBlocks = note ? note->level == SpaceLevel::block : run.spaceBlocks();
    // All four must hold: a selected place, no start under way, no block by space and no
    // acknowledgement still owed.
    canStart_ = selected && !run.starting() && !spaceBlocks && !run.ackBlocks();
    errorText_ = m->errorText().value_or(QString());
    emit stateChanged();
}

void ExportWhereState::setLabel(const QString& text) {
    // left() counts UTF-16 units, so the cut can fall inside a surrogate pair. The first half left
    // at the end is then removed, and the kept text is one unit shorter than maxLabel.
    QString kept = text.left(maxLabel);
    // Never half a character.
    if (!kept.isEmpty() && kept.back().isHighSurrogate()) kept.chop(1);
    if (model()) model()->exportRun()->setExportLabel(kept);
    // The field shows what was kept, also when the kept text did not change.
    emit stateChanged();
}

void ExportWhereState::setAck(bool on) {
    if (model()) model()->exportRun()->setICloudAck(on);
}

void ExportWhereState::setZip(bool on) {
    if (model()) model()->exportRun()->setUseZip(on);
}

void ExportWhereState::choose(const QString& destId) {
    if (!model()) return;
    const ExportRunFlow& run = *model()->exportRun();
    // Only a place offered now can be chosen; the last place that went away cannot.
    for (const Dest& d : run.dests())
        if (d.id == destId) {
            // Returns right after the call, so the walk over the destinations does not go on once
            // the selection may have changed them.
            model()->exportRun()->selectDest(d);
            return;
        }
}

void ExportWhereState::chooseOther() {
    if (model()) model()->exportRun()->chooseCustomDest();
}

void ExportWhereState::cancel() {
    // Goes back to the export choice, not home, and resets nothing itself.
    if (model()) model()->setStep(Step::exportPick);
}

void ExportWhereState::start() {
    // The flag dates from the last reread(); once that has seen a start under way, further calls
    // do nothing.
    if (model() && canStart_) model()->exportRun()->runExport();
}
