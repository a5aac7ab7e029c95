/*
 * Turns the state of the export run into what the choice screen binds to. The setters write to the
 * ExportRunFlow and leave the members here alone; the flow's change signals then lead to reread(),
 * which rebuilds the copies and emits stateChanged once at its end. Folder and label rows carry
 * their index in the flow's full lists, and setFolder() and setLabel() take that same index back.
 */
#include "ui/exportrun/ExportChoiceState.h"

#include "model/ExportRunFlow.h"
#include "model/Model.h"
#include "model/ScanFlow.h"

namespace {

QVariantMap choice(const QString& text, int value) {
    return {{QStringLiteral("text"), text}, {QStringLiteral("value"), value}};
}

} // namespace

ExportChoiceState::ExportChoiceState(QObject* parent)
    : ModelStateReader(parent),
      folders_({"position", "title", "badge", "countText", "dim", "selected"}),
      labels_({"position", "name", "managed", "selected", "otherHead"}) {}

// Picking 2022 in the range 2019 to 2020 gives 2022 to 2022, while with an open end the 0 stays.
// The years are compared only when both are set, because 0 means no bound and would otherwise
// count as the smallest year.
std::pair<int, int> ExportChoiceState::afterFromPicked(int year, int from, int to) {
    from = year;
    if (year != 0 && to != 0 && to < year) to = year;
    return {from, to};
}

// The mirror case: picking 2018 in the range 2019 to 2020 gives 2018 to 2018.
std::pair<int, int> ExportChoiceState::afterToPicked(int year, int from, int to) {
    to = year;
    if (year != 0 && from != 0 && from > year) from = year;
    return {from, to};
}

QList<QMetaObject::Connection> ExportChoiceState::follow(Model& model) {
    ExportRunFlow* run = model.exportRun();
    // One slot serves all these signals: a change rebuilds the whole state, so no signal has to
    // know which members depend on it.
    const auto again = [this] { reread(); };
    return {
        connect(run, &ExportRunFlow::exportItemsChanged, this, again),
        connect(run, &ExportRunFlow::activeExportAccChanged, this, again),
        connect(run, &ExportRunFlow::exportModeChanged, this, again),
        connect(run, &ExportRunFlow::exportFromChanged, this, again),
        connect(run, &ExportRunFlow::exportToChanged, this, again),
        connect(run, &ExportRunFlow::yearDataChanged, this, again),
        connect(run, &ExportRunFlow::catItemsChanged, this, again),
        connect(run, &ExportRunFlow::catsLoadingChanged, this, again),
        connect(&model, &Model::errorTextChanged, this, again),
        connect(model.scan(), &ScanFlow::sentItemsChanged, this, again),
        // The counts of a newly shown account are read if they are missing.
        connect(run, &ExportRunFlow::activeExportAccChanged, run,
                [run] { run->startYearCounts(false); }),
        // The labels are read once, when the label mode is first chosen.
        connect(run, &ExportRunFlow::exportModeChanged, run,
                [run] {
                    // Mode 1 is the label mode. A list that is still empty is asked for again the
                    // next time the mode changes to 1.
                    if (run->exportMode() == 1 && run->catItems().isEmpty()) run->loadCategories();
                }),
    };
}

void ExportChoiceState::reread() {
    const Model* m = model();
    if (!m) return;
    const ExportRunFlow& run = *m->exportRun();
    mode_ = run.exportMode();
    from_ = run.exportFrom();
    to_ = run.exportTo();
    // Both pickers start with the value 0, the open bound, which pickFrom() and pickTo() take like
    // a year.
    fromChoices_ = {choice(m->t(QStringLiteral("exp.earliest")), 0)};
    toChoices_ = {choice(m->t(QStringLiteral("exp.latest")), 0)};
    for (int year : run.exportYearChoices()) {
        fromChoices_.append(choice(QString::number(year), year));
        toChoices_.append(choice(QString::number(year), year));
    }
    accounts_ = run.exportAccounts();
    active_ = run.activeExportAcc();
    // Emptied first, because insert() only replaces entries and an account that left the list
    // would keep its own.
    badges_.clear();
    tabLabels_.clear();
    for (const QString& acc : std::as_const(accounts_)) {
        badges_.insert(acc, run.exportSelectedIn(acc));
        tabLabels_.insert(acc, m->accLabel(acc));
    }
    errorText_ = m->errorText().value_or(QString());
    // Needs active_ and accounts_ from above, for the row filter and the header. The start title
    // below needs selectedMessages_ and rangeUnknown_, which are set in here.
    readFolders(*m);
    readLabels(*m);

    const bool byLabel = mode_ == 1;
    // The label mode needs a ticked label, the folder mode a ticked folder in any account, not
    // just in the one shown.
    if (byLabel)
        canGo_ = labelsTicked_;
    else
        canGo_ = std::any_of(run.exportItems().begin(), run.exportItems().end(),
                             [](const ExportItem& i) { return i.selected; });
    // The title carries a number only when there is one to give: a sum of 1 takes the singular
    // text and 1200 goes into exp.go, while the label mode, a sum of 0 and an unknown range get
    // the plain title.
    if (byLabel || selectedMessages_ == 0 || rangeUnknown_)
        goTitle_ = m->t(QStringLiteral("exp.goPlain"));
    else if (selectedMessages_ == 1)
        goTitle_ = m->t(QStringLiteral("exp.goOne"));
    else
        goTitle_ =
            m->t(QStringLiteral("exp.go"), {{QStringLiteral("n"), m->num(selectedMessages_)}});
    emit stateChanged();
}

void ExportChoiceState::readFolders(const Model& m) {
    const ExportRunFlow& run = *m.exportRun();
    const QList<ExportItem>& items = run.exportItems();
    QList<RowList::Row> rows;
    selectedMessages_ = 0;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const ExportItem& item = items.at(i);
        // An unknown count and a count of 0 are kept apart: a known 0 dims the row, while an
        // unknown one shows the folder's own count and leaves the row undimmed.
        const std::optional<qint64> shown = run.exportShown(item);
        // Stands before the account filter, so ticked folders of the other accounts are in the sum
        // too. A folder whose count is unknown adds 0.
        if (item.selected) selectedMessages_ += shown.value_or(0);
        if (item.acc != active_) continue;
        const QString badge =
            item.exported.isEmpty()
                ? QString()
                : m.doneBadge(QStringLiteral("badge.exported"), item.exported, true);
        // The index in the key keeps two items with the same id apart. The position counts in the
        // full list, not in the rows shown: after two folders of another account, the first row
        // here has position 2, and that is what setFolder() expects.
        rows.append({{QStringLiteral("key"), item.id + u'\x1f' + QString::number(i)},
                     {QStringLiteral("position"), int(i)},
                     {QStringLiteral("title"), item.title},
                     {QStringLiteral("badge"), badge},
                     {QStringLiteral("countText"), m.countText(shown.value_or(item.count))},
                     {QStringLiteral("dim"), shown.has_value() && *shown == 0},
                     {QStringLiteral("selected"), item.selected}});
    }
    folders_.setRows(rows);
    rangeUnknown_ = run.exportRangeUnknown();
    const TextArgs n{{QStringLiteral("n"), QString::number(rows.size())}};
    // A single account is named in the header; with several, or none, only the number of rows
    // shown is given.
    if (accounts_.size() == 1)
        header_ = m.t(QStringLiteral("exp.foldersIn"),
                      n + TextArgs{{QStringLiteral("a"), m.accLabel(accounts_.first())}});
    else
        header_ = m.t(QStringLiteral("exp.folders"), n);
}

// Managed labels come first, then the others, each group in the flow's order. A row's place can
// therefore differ from its position: an unmanaged A followed by a managed B gives the rows B with
// position 1 and A with position 0.
void ExportChoiceState::readLabels(const Model& m) {
    const ExportRunFlow& run = *m.exportRun();
    const QList<CatItem>& cats = run.catItems();
    QList<RowList::Row> managed, others;
    for (qsizetype i = 0; i < cats.size(); ++i) {
        const CatItem& c = cats.at(i);
        RowList::Row row{
            {QStringLiteral("key"), c.name},          {QStringLiteral("position"), int(i)},
            {QStringLiteral("name"), c.name},         {QStringLiteral("managed"), c.managed},
            {QStringLiteral("selected"), c.selected}, {QStringLiteral("otherHead"), false}};
        (c.managed ? managed : others).append(row);
    }
    // The mark is needed only where two groups meet, and first() must not be called on an empty
    // list.
    if (!managed.isEmpty() && !others.isEmpty())
        others.first().insert(QStringLiteral("otherHead"), true);
    labels_.setRows(managed + others);
    labelsTicked_ = !run.selectedCategories().isEmpty();
    QStringList names;
    for (const QString& acc : std::as_const(accounts_))
        names.append(m.accLabel(acc));
    labelHelp_ = m.t(QStringLiteral("exp.catHelp"), {{QStringLiteral("a"), names.join(", ")}});
    // Labels already there hide the status even while a load is running; without any, the text
    // tells loading apart from none found.
    if (!cats.isEmpty())
        labelStatus_.clear();
    else
        labelStatus_ = m.t(run.catsLoading() ? QStringLiteral("exp.catLoading")
                                             : QStringLiteral("exp.catNone"));
}

void ExportChoiceState::setMode(int mode) {
    if (model()) model()->exportRun()->setExportMode(mode);
}

void ExportChoiceState::setActive(const QString& account) {
    if (model()) model()->exportRun()->setActiveExportAcc(account);
}

void ExportChoiceState::pickFrom(int year) {
    if (!model()) return;
    ExportRunFlow* run = model()->exportRun();
    // The bounds come from the flow rather than from from_ and to_, so a pick builds on the
    // current range and not on the last copy of it.
    const auto [from, to] = afterFromPicked(year, run->exportFrom(), run->exportTo());
    run->setExportFrom(from);
    run->setExportTo(to);
}

void ExportChoiceState::pickTo(int year) {
    if (!model()) return;
    ExportRunFlow* run = model()->exportRun();
    const auto [from, to] = afterToPicked(year, run->exportFrom(), run->exportTo());
    run->setExportTo(to);
    run->setExportFrom(from);
}

void ExportChoiceState::setFolder(int position, bool on) {
    if (!model()) return;
    QList<ExportItem> items = model()->exportRun()->exportItems();
    // The position comes from a row drawn earlier. If the list has become shorter since, the call
    // does nothing instead of reaching past the end.
    if (position < 0 || position >= items.size()) return;
    items[position].selected = on;
    model()->exportRun()->setExportItems(items);
}

void ExportChoiceState::setLabel(int position, bool on) {
    if (!model()) return;
    QList<CatItem> cats = model()->exportRun()->catItems();
    // Same rule as in setFolder(); the position is the index in catItems(), not the place in the
    // regrouped list.
    if (position < 0 || position >= cats.size()) return;
    cats[position].selected = on;
    model()->exportRun()->setCatItems(cats);
}

void ExportChoiceState::selectAll() {
    if (model()) model()->exportRun()->setAllExport(true, model()->exportRun()->activeExportAcc());
}

void ExportChoiceState::selectNone() {
    if (model()) model()->exportRun()->setAllExport(false, model()->exportRun()->activeExportAcc());
}

void ExportChoiceState::back() {
    if (model()) model()->setStep(Step::home);
}

void ExportChoiceState::history() {
    if (!model()) return;
    model()->setStep(Step::home);
    model()->setTab(NavTab::history);
}

void ExportChoiceState::start() {
    // Checked here as well, so a call that does not come from the button obeys the same condition.
    // The flow looks at the space first; the export is not started directly.
    if (model() && canGo_) model()->exportRun()->checkExportSpace();
}
