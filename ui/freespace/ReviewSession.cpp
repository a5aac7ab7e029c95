/*
 * Ties the controller's result to the review list and turns the user's actions into new choices. A
 * new result enters through reread(), which brings the marks, the rows and the kept count up to
 * date in that order and then emits listChanged(). Keep actions take their targets from the marks
 * and go through setKept(), which writes the choice to the controller; the list changes only when
 * the result comes back. Clicks that only mark or select go through marksMoved() and leave the
 * choice alone.
 */
#include "ui/freespace/ReviewSession.h"

#include "model/Model.h"

#include <algorithm>

// rows_ holds a reference to marks_, so marks_ must stay declared before it in the class: members
// are built in that order and destroyed in reverse.
ReviewSession::ReviewSession(QObject* parent) : ModelReader(parent), rows_(marks_), reader_(this) {}

QList<QMetaObject::Connection> ReviewSession::follow(Model& model) {
    // A new choice is followed by its result, unless the result stays the same (years chosen
    // in the label mode): then only the empty state may change.
    return {
        connect(model.cleanup(), &CleanupModel::pickedChanged, this, [this] { reread(); }),
        connect(model.cleanup(), &CleanupModel::choiceChanged, this, &ReviewSession::listChanged)};
}

void ReviewSession::reread() {
    const Model* m = model();
    rows_.setModel(m);
    if (!m) return;
    const CleanupModel& c = *m->cleanup();
    const FreeSelection::Result& r = c.picked();
    QStringList listed;
    listed.reserve(r.listed.size());
    for (const Cleanup::Candidate& candidate : r.listed)
        listed.append(candidate.meta.path);
    // Any change of the listed messages, not only of their number: marks and selection on
    // messages no longer listed would make the next action reach hidden ones.
    if (listed != marks_.listed()) {
        // Copied before the list is replaced, so that marksMoved() can tell whether the selection
        // changed with it.
        const std::optional<QString> selectedBefore = marks_.selected();
        marks_.setListed(listed);
        marksMoved(selectedBefore);
    }
    // Comes after the marks are updated, since the rows read their highlights from them and the
    // count below goes through marks_.listed().
    rows_.show(r.listed, c.choice().keptByUser, r.accounts.size() >= 2);
    keptListed_ = countKeptListed();
    emit listChanged();
}

QString ReviewSession::emptyText() const {
    const Model* m = model();
    if (!m) return {};
    const CleanupModel& c = *m->cleanup();
    // The text about kept messages is for a choice with no narrowing. With one, the plain text
    // shows even if messages are kept, and resetShown() is true.
    const bool kept = c.picked().keptTotal() >= 1 && c.choice().isAll();
    return m->t(kept ? QStringLiteral("fr.empty.kept") : QStringLiteral("fr.empty"));
}

bool ReviewSession::resetShown() const {
    return model() && !model()->cleanup()->choice().isAll();
}

int ReviewSession::countKeptListed() const {
    if (!model()) return 0;
    const QSet<QString>& kept = model()->cleanup()->choice().keptByUser;
    if (kept.isEmpty()) return 0;
    // The listed paths are counted, not the size of `kept`, which may also name messages outside
    // the present list.
    return int(std::count_if(marks_.listed().cbegin(), marks_.listed().cend(),
                             [&](const QString& p) { return kept.contains(p); }));
}

QString ReviewSession::masterSymbol() const {
    const int k = keptListed_;
    // Zero is tested first, so an empty list gets the filled checkmark. Of 10 listed, 10 kept give
    // the empty square and 1 to 9 the minus.
    if (k == 0) return QStringLiteral("checkmark.square.fill");
    return k == marks_.listed().size() ? QStringLiteral("square")
                                       : QStringLiteral("minus.square.fill");
}

bool ReviewSession::masterMuted() const {
    return keptListed_ == marks_.listed().size();
}

QString ReviewSession::countText() const {
    const Model* m = model();
    if (!m) return {};
    const int chosen = m->cleanup()->eligibleCount();
    if (keptListed_ == 0) return m->t(QStringLiteral("fr.list"), {{"c", m->countText(chosen)}});
    return m->t(QStringLiteral("fr.list.some"),
                {{"c", CleanupModel::number(chosen)}, {"t", m->countText(marks_.listed().size())}});
}

void ReviewSession::resetChoice() {
    if (!model()) return;
    CleanupModel& c = *model()->cleanup();
    // Starts from a default choice and carries over two fields, so whatever else a choice holds
    // goes back to its default.
    FreeSelection reset;
    reset.mode = c.choice().mode;
    reset.keptByUser = c.choice().keptByUser;
    c.setChoice(reset);
}

QString ReviewSession::pathAt(int row) const {
    // A row out of range gives an empty path instead of an invalid access.
    return marks_.listed().value(row);
}

void ReviewSession::tap(int row, bool shift, bool ctrl) {
    const std::optional<QString> selectedBefore = marks_.selected();
    marks_.tap(pathAt(row), {shift, ctrl});
    marksMoved(selectedBefore);
}

void ReviewSession::markAll() {
    const std::optional<QString> selectedBefore = marks_.selected();
    marks_.markAll();
    marksMoved(selectedBefore);
}

void ReviewSession::tick(int row) {
    if (!model()) return;
    const QString path = pathAt(row);
    // The ticked row decides for the whole group: with A kept and B not, a tick on A releases both
    // and a tick on B keeps both.
    setKept(marks_.targets(path), !model()->cleanup()->choice().keptByUser.contains(path));
}

void ReviewSession::keepRow(int row, bool kept) {
    setKept(marks_.targets(pathAt(row)), kept);
}

void ReviewSession::toggleMarked() {
    if (!model()) return;
    const QStringList targets = marks_.spaceTargets();
    if (targets.isEmpty()) return;
    const QSet<QString>& kept = model()->cleanup()->choice().keptByUser;
    const bool allKept = std::all_of(targets.cbegin(), targets.cend(),
                                     [&](const QString& p) { return kept.contains(p); });
    setKept(targets, !allKept);
}

void ReviewSession::toggleMaster() {
    setKept(marks_.listed(), keptListed_ == 0);
}

void ReviewSession::setKept(const QStringList& paths, bool kept) {
    if (!model() || paths.isEmpty()) return;
    CleanupModel& c = *model()->cleanup();
    // Edited as a copy and written back whole. `paths` is not read after the write: it may be the
    // marks' own list, which reread() replaces when the listed messages change.
    FreeSelection choice = c.choice();
    for (const QString& path : paths)
        kept ? void(choice.keptByUser.insert(path)) : void(choice.keptByUser.remove(path));
    c.setChoice(choice); // one write, one recomputation
}

void ReviewSession::marksMoved(const std::optional<QString>& selectedBefore) {
    // Marks can change while the selection stays, so the highlights are redrawn each time, but the
    // reader loads only for another selection: marking more rows does not read the shown message
    // again.
    rows_.redrawHighlights();
    if (marks_.selected() != selectedBefore && model())
        reader_.select(*model()->cleanup(), marks_.selected());
    emit marksChanged();
}
