/*
 * Answers what the ready view shows and carries out the choices made there. Counts and rows come
 * from choice_, while taps change the model's state through its setters. A label change copies the
 * plan, edits the copy and sets it back whole. Menu, drawer and expanded row each hold one id at
 * most, so opening one for a row closes it for another.
 */
#include "model/Model.h"

#include "model/ChoiceCache.h"

// An empty readyAcc() stands for all accounts.
bool Model::inReadyScope(const LNode& node) const {
    return readyAcc().isEmpty() || readyAcc() == node.acc;
}

QStringList Model::readyAccounts() const {
    return choice_->facts().accounts;
}

QList<LNode> Model::readyRows(const QString& acc) const {
    return choice_->rowsOf(acc);
}

int Model::labeledFolderCount() const {
    return choice_->scope().labeled;
}

int Model::readyFolderCount() const {
    return choice_->scope().folders;
}

qint64 Model::readyMessageTotal() const {
    return choice_->scope().messages;
}

// A total is a pair of folders and messages; an account without an entry gives 0 for both.
int Model::accFolderCount(const QString& acc) const {
    return choice_->facts().totals.value(acc).first;
}

qint64 Model::accMessageTotal(const QString& acc) const {
    return choice_->facts().totals.value(acc).second;
}

int Model::foldersToLabel() const {
    return choice_->facts().toLabel;
}

QString Model::labelCountText() const {
    const qsizetype n = choice_->facts().newLabels;
    if (n == 0) return t(QStringLiteral("ready.newLabels.none"));
    if (n == 1) return t(QStringLiteral("ready.newLabels.one"));
    return t(QStringLiteral("ready.newLabels.many"), {{QStringLiteral("n"), num(n)}});
}

// The selected node wins while it is still in the plan and in scope. After that comes the first
// row of the chosen account, and with all accounts shown there is none.
std::optional<LNode> Model::proNode() const {
    if (proSelected())
        if (const LNode* n = plan().node(*proSelected()); n && inReadyScope(*n)) return *n;
    if (readyAcc().isEmpty()) return std::nullopt;
    const QList<LNode>& rows = choice_->rowsOf(readyAcc());
    return rows.isEmpty() ? std::nullopt : std::optional<LNode>(rows.front());
}

QList<LNode> Model::proMatches() const {
    return choice_->matches();
}

void Model::toggleAccount(const QString& acc) {
    // Tapping the chosen account again returns to all accounts. The open menu, drawer and row are
    // closed because they may belong to a row that is now out of scope.
    setReadyAcc(readyAcc() == acc ? QString() : acc);
    setMenuFor(std::nullopt);
    setDrawerFor(std::nullopt);
    setExpandedNode(std::nullopt);
}

void Model::toggleCollapse(const QString& id) {
    TextSet collapsed = collapsedNodes();
    // remove() is false when the id was not there, so one call both opens a collapsed node and
    // tells when to collapse it.
    if (!collapsed.remove(id)) collapsed.insert(id);
    setCollapsedNodes(collapsed);
    setMenuFor(std::nullopt);
}

void Model::openMenu(const QString& id) {
    // The same id closes the menu. The draft is dropped either way, so text typed for one row is
    // not carried over to the next.
    setMenuFor(menuFor() == id ? OptionalText() : OptionalText(id));
    setAddingLabel(false);
    setDraftLabel({});
}

void Model::closeMenu() {
    setMenuFor(std::nullopt);
    setAddingLabel(false);
    setDraftLabel({});
}

void Model::pickLabel(const QString& id, const QString& label) {
    LabelPlan changed = plan();
    changed.choose(id, label);
    setPlan(changed);
    closeMenu();
}

void Model::commitDraft(const QString& id) {
    // A blank draft changes nothing and leaves the menu open.
    if (LabelPlan::trimBlanks(draftLabel()).isEmpty()) return;
    pickLabel(id, LabelPlan::cleanLabel(draftLabel()));
}

void Model::toggleDrawer(const QString& id) {
    setDrawerFor(drawerFor() == id ? OptionalText() : OptionalText(id));
    setMenuFor(std::nullopt);
}

void Model::rowTap(const QString& id) {
    setMenuFor(std::nullopt);
    switch (mode()) {
    case AppMode::standard:
        toggleDrawer(id);
        break;
    case AppMode::pro:
        proGo(id);
        break;
    case AppMode::advanced:
        setExpandedNode(expandedNode() == id ? OptionalText() : OptionalText(id));
        // After the toggle the id matches only when the row was opened, so closing it loads no
        // preview.
        if (expandedNode() == id) loadPreview(id);
        break;
    }
}

void Model::proGo(const QString& id) {
    TextSet collapsed = collapsedNodes();
    // Opens every parent of the node so that its row can be seen. `met` ends the walk if parent
    // links form a circle: from a with parent b and b's parent a, b is opened and the walk stops
    // at a. The node's own collapsed state is kept.
    QSet<QString> met{id};
    for (const LNode* n = plan().node(id); n && n->parent && !met.contains(*n->parent);
         n = plan().node(*n->parent)) {
        met.insert(*n->parent);
        collapsed.remove(*n->parent);
    }
    setCollapsedNodes(collapsed);
    setProSelected(id);
    setProQuery({});
    setMenuFor(std::nullopt);
    loadPreview(id);
}

void Model::askApplyLabels() {
    setMenuFor(std::nullopt);
    setConfirmingApply(true);
}

void Model::toggleYears(const QString& id) {
    LabelPlan changed = plan();
    changed.toggleYears(id);
    setPlan(changed);
}

void Model::dismissSimResult() {
    setSimResult(std::nullopt);
}
