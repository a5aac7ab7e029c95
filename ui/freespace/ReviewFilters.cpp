/*
 * Turns the cleanup model's choice and its result into pill rows and texts, and writes clicks back
 * to the choice. A click changes a copy of the choice and hands it to the model; the rows here are
 * rebuilt from the model's signals, not by the click itself. A changed result rebuilds the pills
 * and the two cached texts, while a changed choice or app mode rebuilds the pills alone. An empty
 * set in the choice stands for "All" in its group.
 */
#include "ui/freespace/ReviewFilters.h"

#include "freespace/FacetKeys.h"
#include "model/Model.h"

#include <algorithm>

namespace {

const QStringList kRoles{"title", "count", "selected", "dimmed"};

// The key type is named at each call, since it can't be deduced from a lambda passed for the
// std::function. A disabled group keeps its rows but shows neither count nor selection. Dimming
// still follows the real number, so an empty row in a disabled group has the count -1 and is
// dimmed.
template <class Key>
QList<RowList::Row> pills(const QList<FreeSelection::Row<Key>>& rows, const QSet<Key>& chosen,
                          bool disabled,
                          const std::function<QString(const FreeSelection::Row<Key>&)>& title) {
    QList<RowList::Row> out;
    out.reserve(rows.size());
    for (const FreeSelection::Row<Key>& row : rows) {
        QString key;
        // Number keys travel to the view as text, 2021 as "2021", and toggle turns them back with
        // toInt.
        if constexpr (std::is_same_v<Key, int>)
            key = QString::number(row.key);
        else
            key = row.key;
        out.append({{QStringLiteral("key"), key},
                    {QStringLiteral("title"), title(row)},
                    {QStringLiteral("count"), disabled ? -1 : row.n},
                    {QStringLiteral("selected"), !disabled && chosen.contains(row.key)},
                    {QStringLiteral("dimmed"), row.n == 0}});
    }
    return out;
}

template <class Key> void flip(QSet<Key>& set, const Key& key) {
    // remove returns false when the key was not in the set, which is the case where it has to go
    // in.
    if (!set.remove(key)) set.insert(key);
}

} // namespace

ReviewFilters::ReviewFilters(QObject* parent)
    : ModelStateReader(parent), accounts_(kRoles), folders_(kRoles), labels_(kRoles),
      years_(kRoles) {}

QList<QMetaObject::Connection> ReviewFilters::follow(Model& model) {
    // The pills show the choice; the counts, the where text and the account tag the result.
    const auto pills = [this] {
        rebuildPills();
        emit stateChanged();
    };
    return {connect(model.cleanup(), &CleanupModel::pickedChanged, this, [this] { reread(); }),
            connect(model.cleanup(), &CleanupModel::choiceChanged, this, pills),
            connect(&model, &Model::modeChanged, this, pills)};
}

const FreeSelection* ReviewFilters::choice() const {
    // Points into the model's own choice, so use it at once and don't keep it.
    return model() ? &model()->cleanup()->choice() : nullptr;
}

const FreeSelection::Result* ReviewFilters::picked() const {
    return model() ? &model()->cleanup()->picked() : nullptr;
}

void ReviewFilters::reread() {
    // Both texts are set before stateChanged, because the view reads them on that signal. Without
    // a model picked() is null, so it must not be dereferenced.
    accountTag_ = model() ? tagOf(*picked()) : QString();
    whereText_ = model() ? whereOf(picked()->whereAre) : QString();
    rebuildPills();
    emit stateChanged();
}

void ReviewFilters::rebuildPills() {
    const Model* m = model();
    if (m) {
        const FreeSelection& s = *choice();
        const FreeSelection::Result& r = *picked();
        accounts_.setRows(pills<QString>(r.accounts, s.accounts, false,
                                         [m](const auto& row) { return m->accLabel(row.key); }));
        folders_.setRows(pills<QString>(r.folders, s.folders, false, [](const auto& row) {
            return CleanupModel::shortFolder(row.name);
        }));
        labels_.setRows(
            pills<QString>(r.labels, s.labels, false, [](const auto& row) { return row.name; }));
        years_.setRows(
            pills<int>(r.years, s.years, labelMode(), [](const auto& row) { return row.name; }));
    }
}

int ReviewFilters::accountsAll() const {
    return picked() ? picked()->accountsAll : 0;
}
int ReviewFilters::foldersAll() const {
    return picked() ? picked()->foldersAll : 0;
}
int ReviewFilters::labelsAll() const {
    return picked() ? picked()->labelsAll : 0;
}
int ReviewFilters::yearsAll() const {
    return picked() ? picked()->yearsAll : 0;
}

bool ReviewFilters::accountsAllSelected() const {
    return !choice() || choice()->accounts.isEmpty();
}
bool ReviewFilters::foldersAllSelected() const {
    return !choice() || choice()->folders.isEmpty();
}
bool ReviewFilters::labelsAllSelected() const {
    return !choice() || choice()->labels.isEmpty();
}
// A disabled period group shows "All", whatever its set holds.
bool ReviewFilters::yearsAllSelected() const {
    return !choice() || labelMode() || choice()->years.isEmpty();
}

bool ReviewFilters::accountsShown() const {
    // A single account leaves nothing to choose between, so the group needs two rows.
    return picked() && picked()->accounts.size() >= 2;
}

bool ReviewFilters::labelMode() const {
    return choice() && choice()->mode == FreeSelection::Mode::label;
}

bool ReviewFilters::chooserShown() const {
    if (!model()) return false;
    // Outside the standard mode the chooser is shown regardless. In the standard mode it appears
    // only when the label mode is on or a folder or label is chosen, so that a choice already in
    // force can be seen and undone.
    return model()->mode() != AppMode::standard || labelMode() || !choice()->folders.isEmpty() ||
           !choice()->labels.isEmpty();
}

QStringList ReviewFilters::modeTitles() const {
    if (!model()) return {};
    return {model()->t(QStringLiteral("fr.mode.folder")),
            model()->t(QStringLiteral("fr.mode.label"))};
}

QString ReviewFilters::activeModeTitle() const {
    const QStringList titles = modeTitles();
    // value() gives an empty string for the empty list that modeTitles returns without a model.
    return titles.value(labelMode() ? 1 : 0);
}

bool ReviewFilters::onlyNoLabel(const FreeSelection::Result& r) {
    return r.labelsAll >= 1 && r.labels.size() == 1 && r.labels.first().key == FacetKeys::none;
}

QString ReviewFilters::labelHint() const {
    return picked() && onlyNoLabel(*picked()) ? model()->t(QStringLiteral("fr.labels.hint"))
                                              : QString();
}

QString ReviewFilters::whereOf(const QList<FreeSelection::Row<QString>>& rows) const {
    if (rows.isEmpty()) return model()->t(QStringLiteral("fr.where.none"));
    const QString separator = QStringLiteral("  ·  ");
    QStringList parts;
    // At most six rows are named: 9 rows give six parts and a closing text with n = 3, while
    // exactly 6 rows give no closing text.
    for (qsizetype i = 0; i < std::min<qsizetype>(6, rows.size()); ++i)
        parts << CleanupModel::shortFolder(rows[i].name) + u' ' + CleanupModel::number(rows[i].n);
    QString text = parts.join(separator);
    if (rows.size() >= 7)
        text += separator + model()->t(QStringLiteral("fr.where.more"),
                                       {{"n", CleanupModel::number(rows.size() - 6)}});
    return text;
}

QString ReviewFilters::tagOf(const FreeSelection::Result& r) const {
    QSet<QString> names;
    // The first list that holds a message decides: the chosen messages, then the listed ones. The
    // account rows of the result serve only when both are empty.
    for (const auto* list : {&r.chosen, &r.listed}) {
        for (const Cleanup::Candidate& c : *list)
            names.insert(c.meta.account);
        if (!names.isEmpty()) break;
    }
    if (names.isEmpty())
        for (const auto& row : r.accounts)
            names.insert(row.key);
    QStringList sorted(names.cbegin(), names.cend());
    // A QSet has no fixed order, so the keys are sorted to keep the tag stable; this happens
    // before labels replace them, so the order is that of the keys. Three or more accounts give
    // only their number, while two give their labels joined, such as "A + B".
    std::sort(sorted.begin(), sorted.end());
    if (sorted.size() >= 3)
        return model()->t(QStringLiteral("fr.accounts.n"),
                          {{"n", CleanupModel::number(sorted.size())}});
    for (QString& name : sorted)
        name = model()->accLabel(name);
    return sorted.join(QStringLiteral(" + "));
}

void ReviewFilters::write(const std::function<void(FreeSelection&)>& change) {
    if (!model()) return;
    // The model's choice is const here, so a copy is changed and handed over whole in one
    // setChoice call.
    FreeSelection next = *choice();
    change(next);
    model()->cleanup()->setChoice(next);
}

void ReviewFilters::toggle(const QString& facet, const QString& key) {
    write([&](FreeSelection& s) {
        if (facet == u"account")
            flip(s.accounts, key);
        else if (facet == u"folder")
            flip(s.folders, key);
        else if (facet == u"label")
            flip(s.labels, key);
        else if (facet == u"year")
            flip(s.years, key.toInt());
    });
}

void ReviewFilters::clear(const QString& facet) {
    write([&](FreeSelection& s) {
        if (facet == u"account")
            s.accounts.clear();
        else if (facet == u"folder")
            s.folders.clear();
        else if (facet == u"label")
            s.labels.clear();
        else if (facet == u"year")
            s.years.clear();
    });
}

void ReviewFilters::chooseMode(const QString& title) {
    // The title is compared with the translated texts as modeTitles gives them now, where the
    // second entry is the label mode.
    const bool label = title == modeTitles().value(1);
    write([label](FreeSelection& s) {
        s.mode = label ? FreeSelection::Mode::label : FreeSelection::Mode::folder;
    });
}
