/*
 * Builds the label plan of a scan and handles the taps of the screen where folders get their
 * labels. buildPlan stores a new plan and resets the screen state around it; later taps change
 * that state, or replace the plan with an edited copy. Counts, rows and matches come from choice_,
 * which derives them from the plan. rowTap branches on the app mode: it toggles a drawer, selects
 * a folder or expands a row.
 */
#include "model/LabelingFlow.h"

#include "model/ChoiceCache.h"
#include "model/Model.h"

LabelingFlow::LabelingFlow(Model& model) : Flow(model), choice_(new ChoiceCache(this)) {}

LabelingFlow::~LabelingFlow() = default;

void LabelingFlow::buildPlan(const QList<QStringList>& parsed, const QList<ConfigRow>& cfg) {
    setPlan(LabelPlan::build(parsed, cfg));
    TextSet collapsed;
    // Folders that have a parent and a desc above zero start collapsed; a folder without a parent
    // starts open.
    for (const LNode& n : plan().nodes)
        if (n.parent && n.desc > 0) collapsed.insert(n.id);
    setCollapsedNodes(collapsed);
    setMenuFor(std::nullopt);
    setAddingLabel(false);
    setDraftLabel({});
    setDrawerFor(std::nullopt);
    setConfirmingApply(false);
    setHideLabeled(false);
    setExpandedNode(std::nullopt);
    setPreviews({});
    setSimResult(std::nullopt);
    // Asked after setPlan, because the accounts are those of the new plan. A single account is
    // chosen outright. With several, the earlier choice stays if the plan still has it, else it
    // becomes empty, which inReadyScope takes as all accounts.
    const QStringList accs = readyAccounts();
    if (accs.size() == 1)
        setReadyAcc(accs.front());
    else if (!accs.contains(readyAcc()))
        setReadyAcc({});
}

bool LabelingFlow::inReadyScope(const LNode& node) const {
    return readyAcc().isEmpty() || readyAcc() == node.acc;
}

QStringList LabelingFlow::readyAccounts() const {
    return choice_->facts().accounts;
}

QList<LNode> LabelingFlow::readyRows(const QString& acc) const {
    return choice_->rowsOf(acc);
}

int LabelingFlow::labeledFolderCount() const {
    return choice_->scope().labeled;
}

int LabelingFlow::readyFolderCount() const {
    return choice_->scope().folders;
}

qint64 LabelingFlow::readyMessageTotal() const {
    return choice_->scope().messages;
}

int LabelingFlow::accFolderCount(const QString& acc) const {
    return choice_->facts().totals.value(acc).first;
}

qint64 LabelingFlow::accMessageTotal(const QString& acc) const {
    return choice_->facts().totals.value(acc).second;
}

int LabelingFlow::foldersToLabel() const {
    return choice_->facts().toLabel;
}

QString LabelingFlow::labelCountText() const {
    const qsizetype n = choice_->facts().newLabels;
    if (n == 0) return model_.t(QStringLiteral("ready.newLabels.none"));
    if (n == 1) return model_.t(QStringLiteral("ready.newLabels.one"));
    return model_.t(QStringLiteral("ready.newLabels.many"), {{QStringLiteral("n"), model_.num(n)}});
}

std::optional<LNode> LabelingFlow::proNode() const {
    // buildPlan leaves proSelected as it was, so the id may be missing from the plan or lie in
    // another account. The first row of the chosen account then stands in; with no account chosen
    // there is no node.
    if (proSelected())
        if (const LNode* n = plan().node(*proSelected()); n && inReadyScope(*n)) return *n;
    if (readyAcc().isEmpty()) return std::nullopt;
    const QList<LNode>& rows = choice_->rowsOf(readyAcc());
    return rows.isEmpty() ? std::nullopt : std::optional<LNode>(rows.front());
}

QList<LNode> LabelingFlow::proMatches() const {
    return choice_->matches();
}

void LabelingFlow::toggleAccount(const QString& acc) {
    setReadyAcc(readyAcc() == acc ? QString() : acc);
    setMenuFor(std::nullopt);
    setDrawerFor(std::nullopt);
    setExpandedNode(std::nullopt);
}

void LabelingFlow::toggleCollapse(const QString& id) {
    TextSet collapsed = collapsedNodes();
    // remove() returns false when the id was not in the set: that folder was open, so it is
    // collapsed now.
    if (!collapsed.remove(id)) collapsed.insert(id);
    setCollapsedNodes(collapsed);
    setMenuFor(std::nullopt);
}

void LabelingFlow::openMenu(const QString& id) {
    setMenuFor(menuFor() == id ? OptionalText() : OptionalText(id));
    setAddingLabel(false);
    setDraftLabel({});
}

void LabelingFlow::closeMenu() {
    setMenuFor(std::nullopt);
    setAddingLabel(false);
    setDraftLabel({});
}

void LabelingFlow::pickLabel(const QString& id, const QString& label) {
    LabelPlan changed = plan();
    changed.choose(id, label);
    setPlan(changed);
    closeMenu();
}

void LabelingFlow::commitDraft(const QString& id) {
    // A blank draft changes nothing: the menu stays open with its text.
    if (LabelPlan::trimBlanks(draftLabel()).isEmpty()) return;
    pickLabel(id, LabelPlan::cleanLabel(draftLabel()));
}

void LabelingFlow::toggleDrawer(const QString& id) {
    setDrawerFor(drawerFor() == id ? OptionalText() : OptionalText(id));
    setMenuFor(std::nullopt);
}

void LabelingFlow::rowTap(const QString& id) {
    setMenuFor(std::nullopt);
    switch (model_.mode()) {
    case AppMode::standard:
        toggleDrawer(id);
        break;
    case AppMode::pro:
        proGo(id);
        break;
    case AppMode::advanced:
        setExpandedNode(expandedNode() == id ? OptionalText() : OptionalText(id));
        // True when this tap expanded the row; a tap that folds it asks for no preview.
        if (expandedNode() == id) loadPreview(id);
        break;
    }
}

void LabelingFlow::proGo(const QString& id) {
    TextSet collapsed = collapsedNodes();
    // Opens all ancestors so that the selected row is in view. The met set ends the walk if
    // parents form a loop: with A under B and B under A, going to A opens B, then stops because A
    // is already met.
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

void LabelingFlow::askApplyLabels() {
    setMenuFor(std::nullopt);
    setConfirmingApply(true);
}

void LabelingFlow::toggleYears(const QString& id) {
    LabelPlan changed = plan();
    changed.toggleYears(id);
    setPlan(changed);
}

void LabelingFlow::dismissSimResult() {
    setSimResult(std::nullopt);
}
