/*
 * Builds the sheet's lines from the model's label groups and carries out renaming, merging and
 * removing. The edit in progress and its error live here, while open sections, the busy label and
 * a pending merge question live in the model and are read again on its signals. Questions are
 * answered through callbacks that may run after the sheet or the model is gone, so these hold
 * guarded pointers or copies. A confirmed merge or removal closes the sheet before the model
 * starts the work.
 */
#include "ui/automation/LabelSheetState.h"

#include "platform/Alerts.h"

#include <QVariantMap>

namespace {

// Spaces and tabs at either end, not line breaks: a name with a line break in it is a change.
QString trimBlanks(const QString& s) {
    // `from` and `to` bound a half-open range. For " a b" followed by a tab they end at 1 and 4,
    // which gives "a b" with its inner blank kept. A text of blanks only makes both meet, and the
    // result is empty.
    qsizetype from = 0, to = s.size();
    while (from < to && (s[from] == u' ' || s[from] == u'\t'))
        ++from;
    while (to > from && (s[to - 1] == u' ' || s[to - 1] == u'\t'))
        --to;
    return s.mid(from, to - from);
}

} // namespace

LabelSheetState::LabelSheetState(QObject* parent) : ModelLines(parent) {
    // The busy line and a pending question show as soon as the sheet does.
    connect(this, &ModelLines::modelChanged, this, [this] {
        // What was set before this model was connected raises no signal here, so both are read
        // once by hand.
        emit busyChanged();
        askMerge();
    });
}

QList<QMetaObject::Connection> LabelSheetState::follow(Model& m) {
    const AutomationFlow* a = m.automation();
    const auto again = [this] { refresh(); };
    // The first three signals change lines and rebuild them; the busy label and the merge question
    // leave the lines alone.
    return {connect(a, &AutomationFlow::managedLabelsChanged, this, again),
            connect(m.health(), &HealthFlow::configRowsChanged, this, again),
            connect(a, &AutomationFlow::accOpenChanged, this, again),
            connect(a, &AutomationFlow::labelBusyChanged, this, &LabelSheetState::busyChanged),
            connect(a, &AutomationFlow::mergeAskChanged, this, &LabelSheetState::askMerge)};
}

// Returns the count of the first entry with this name and adds nothing up, so `all` must hold one
// entry per name with its total. An unknown name gives 0.
int LabelSheetState::foldersOverAll(const QList<ManagedLabel>& all, const QString& name) {
    for (const ManagedLabel& l : all)
        if (l.name == name) return l.folders;
    return 0;
}

// Builds the full list anew and lets sync() bring lines_ to it by key. Without a model the new
// list stays empty, which clears the sheet.
void LabelSheetState::refresh() {
    QList<Line> next;
    if (model()) {
        const Model& m = *model();
        const QList<ManagedLabelGroup> groups = m.automation()->managedLabelGroups();
        const QSet<QString> open = m.automation()->accOpen();
        for (const ManagedLabelGroup& g : groups) {
            Line header;
            header.header = true;
            // Two keys with two uses: for account x, "a|x" identifies the line for sync(), while
            // openKey "lbl|x" is the entry in the model's open set. That set is shared with the
            // monitored list, whose keys start with "mon|", so opening a section here leaves the
            // one there as it is.
            header.key = QStringLiteral("a|") + g.acc;
            header.acc = g.acc;
            header.accName = m.accLabel(g.acc);
            header.openKey = QStringLiteral("lbl|") + g.acc;
            // A single account cannot be collapsed and counts as open whatever the set says. From
            // two accounts on, a section is open only if its key is in the set.
            header.collapsible = groups.size() >= 2;
            header.open = !header.collapsible || open.contains(header.openKey);
            header.count = m.num(g.labels.size());
            header.access = !header.collapsible ? header.accName
                                                : m.t(header.open ? QStringLiteral("auto.collapse")
                                                                  : QStringLiteral("auto.expand"),
                                                      {{QStringLiteral("f"), header.accName}});
            next << header;
            // A closed section keeps its header, with the count of labels, but adds no label
            // lines.
            if (!header.open) continue;
            for (const ManagedLabel& l : g.labels) {
                Line row;
                row.key = l.id();
                row.acc = g.acc;
                row.label = l;
                // Only exactly 1 takes the singular text; 0 goes through the plural one with n =
                // 0.
                row.folders = l.folders == 1
                                  ? m.t(QStringLiteral("lbl.manage.folder1"))
                                  : m.t(QStringLiteral("lbl.manage.folders"),
                                        {{QStringLiteral("n"), QString::number(l.folders)}});
                next << row;
            }
        }
    }
    sync(lines_, next);
}

QString LabelSheetState::kindAt(int row) const {
    return lines_.at(row).header ? QStringLiteral("account") : QStringLiteral("label");
}

QVariantMap LabelSheetState::lineAt(int row) const {
    const Line& l = lines_.at(row);
    return QVariantMap{
        {QStringLiteral("key"), l.key},
        {QStringLiteral("acc"), l.acc},
        {QStringLiteral("accName"), l.accName},
        {QStringLiteral("openKey"), l.openKey},
        {QStringLiteral("collapsible"), l.collapsible},
        {QStringLiteral("open"), l.open},
        {QStringLiteral("count"), l.count},
        {QStringLiteral("access"), l.access},
        {QStringLiteral("name"), l.label.name},
        {QStringLiteral("folders"), l.folders},
    };
}

QString LabelSheetState::busy() const {
    return model() ? model()->automation()->labelBusy().value_or(QString()) : QString();
}

void LabelSheetState::setDraft(const QString& draft) {
    // An unchanged text emits nothing, so a field bound both ways does not set off another round.
    if (draft == draft_) return;
    draft_ = draft;
    emit editChanged();
}

// Searches the model's groups, not lines_, so a label in a closed section is found as well. The
// result is a copy, and nullopt means the label no longer exists.
std::optional<ManagedLabel> LabelSheetState::labelOf(const QString& id) const {
    if (!model()) return std::nullopt;
    for (const ManagedLabelGroup& g : model()->automation()->managedLabelGroups())
        for (const ManagedLabel& l : g.labels)
            if (l.id() == id) return l;
    return std::nullopt;
}

void LabelSheetState::startEdit(const QString& id) {
    const std::optional<ManagedLabel> label = labelOf(id);
    // If the label has gone meanwhile, an edit already under way stays as it was.
    if (!label) return;
    draft_ = label->name;
    fieldError_.reset();
    editing_ = id;
    emit editChanged();
}

// draft_ keeps its text; it has no use without an edit, and startEdit() overwrites it.
void LabelSheetState::cancelEdit() {
    editing_.reset();
    fieldError_.reset();
    emit editChanged();
}

void LabelSheetState::commit(const QString& name) {
    if (!model()) return;
    // A returned text is an error: the field stays open with the draft and shows it. No error ends
    // the edit and clears an earlier message.
    const std::optional<QString> error = model()->automation()->renameLabel(name, draft_);
    fieldError_ = error;
    if (!error) editing_.reset();
    emit editChanged();
}

// For the label "Tax", a draft of "Tax" plus a blank counts as unchanged and closes the sheet,
// while "Taxes" is saved. If the edited label no longer exists, the sheet closes too.
void LabelSheetState::done() {
    if (!model()) return;
    if (editing_) {
        if (const std::optional<ManagedLabel> label = labelOf(*editing_);
            label && trimBlanks(draft_) != label->name) {
            commit(label->name);
            // The sheet stays open even after a successful save. The edit has ended then, so the
            // next call closes it; after an error the next call tries to save again.
            return;
        }
    }
    model()->automation()->setShowManageLabels(false);
}

void LabelSheetState::close() {
    if (model()) model()->automation()->setShowManageLabels(false);
}

void LabelSheetState::askMerge() {
    // Runs on every change of the pending question and once per new model, so the flag keeps a
    // second alert from opening over the first.
    if (!model() || mergeAsked_) return;
    const std::optional<LabelMergeAsk> ask = model()->automation()->mergeAsk();
    if (!ask) return;
    const Model& m = *model();
    const TextArgs names{{QStringLiteral("a"), ask->oldName}, {QStringLiteral("b"), ask->newName}};
    platform::Alert alert;
    alert.title = m.t(QStringLiteral("lbl.merge.title"), names);
    alert.text = m.t(QStringLiteral("lbl.merge.body"), names);
    // The order matters: the callback takes button 0 as the confirmation.
    alert.buttons = {m.t(QStringLiteral("lbl.merge.confirm")), m.t(QStringLiteral("nav.cancel"))};
    alert.returnButton = 0;
    // Set before show(), so that an answer given within that call would still leave the flag
    // cleared.
    mergeAsked_ = true;
    platform::alerts().show(alert,
                            [self = QPointer<LabelSheetState>(this),
                             model = QPointer<Model>(model())](const platform::AlertAnswer& a) {
                                if (self) self->mergeAsked_ = false;
                                if (!model) return;
                                AutomationFlow* flow = model->automation();
                                // Read again because the question may have changed or been
                                // withdrawn while the alert was up; without one, confirming merges
                                // nothing.
                                const std::optional<LabelMergeAsk> ask = flow->mergeAsk();
                                if (a.button == 0 && ask) {
                                    flow->setShowManageLabels(false);
                                    // Closing the sheet may have destroyed this object, so the
                                    // pointer is tested once more. The merge itself needs only the
                                    // model.
                                    if (self) {
                                        self->editing_.reset();
                                        self->fieldError_.reset();
                                        emit self->editChanged();
                                    }
                                    flow->mergeLabel(ask->oldName, ask->newName);
                                }
                                // Cleared after either answer; a question left in the model would
                                // be asked again by the next sheet.
                                flow->setMergeAsk(std::nullopt);
                            });
}

void LabelSheetState::askRemove(const QString& id) {
    if (!model()) return;
    const std::optional<ManagedLabel> label = labelOf(id);
    if (!label) return;
    const Model& m = *model();
    // Removal goes by name across accounts, so the question gives the count over all of them
    // rather than that of the clicked line.
    const int n = foldersOverAll(m.automation()->managedLabels(), label->name);
    platform::Alert alert;
    alert.title = m.t(QStringLiteral("lbl.remove.title"), {{QStringLiteral("l"), label->name}});
    alert.text =
        m.t(QStringLiteral("lbl.remove.body"), {{QStringLiteral("n"), QString::number(n)}});
    alert.buttons = {m.t(QStringLiteral("lbl.remove.confirm")), m.t(QStringLiteral("nav.cancel"))};
    alert.firstDestructive = true;
    // Captures the name and the model but not the sheet, so the answer still counts when the sheet
    // has gone. Any button but the first leaves both label and sheet as they are.
    platform::alerts().show(alert, [model = QPointer<Model>(model()),
                                    name = label->name](const platform::AlertAnswer& a) {
        if (!model || a.button != 0) return;
        model->automation()->setShowManageLabels(false);
        model->automation()->removeLabel(name);
    });
}
