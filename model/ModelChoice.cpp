#include "model/Model.h"

#include "foundation/NameOrder.h"

#include <algorithm>

namespace {

// Letter case and diacritics left out, for the search of the pro layout.
QString folded(const QString& text) {
    QString out;
    for (QChar c : text.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing) out += c;
    return out.toCaseFolded();
}

} // namespace

bool Model::inReadyScope(const LNode& node) const {
    return readyAcc().isEmpty() || readyAcc() == node.acc;
}

QList<LNode> Model::readyRows(const QString& acc) const {
    QList<const LNode*> tops;
    for (const LNode& n : plan().nodes)
        if (!n.parent && n.acc == acc) tops.append(&n);
    std::stable_sort(tops.begin(), tops.end(), [](const LNode* a, const LNode* b) {
        if (a->rank != b->rank) return a->rank < b->rank;
        return NameOrder::compare(a->name, b->name) < 0;
    });
    QList<LNode> rows;
    QSet<QString> met;
    const std::function<void(const LNode*)> visit = [&](const LNode* n) {
        if (met.contains(n->id) || (hideLabeled() && n->fixed)) return;
        met.insert(n->id);
        rows.append(*n);
        if (collapsedNodes().contains(n->id)) return;
        for (const LNode* child : plan().children(n->id))
            visit(child);
    };
    for (const LNode* top : tops)
        visit(top);
    return rows;
}

int Model::labeledFolderCount() const {
    return int(std::count_if(plan().nodes.begin(), plan().nodes.end(),
                             [&](const LNode& n) { return inReadyScope(n) && n.fixed; }));
}

int Model::readyFolderCount() const {
    return int(std::count_if(plan().nodes.begin(), plan().nodes.end(),
                             [&](const LNode& n) { return inReadyScope(n); }));
}

qint64 Model::readyMessageTotal() const {
    qint64 total = 0;
    for (const LNode& n : plan().nodes)
        if (inReadyScope(n)) total += n.own;
    return total;
}

int Model::accFolderCount(const QString& acc) const {
    return int(std::count_if(plan().nodes.begin(), plan().nodes.end(),
                             [&](const LNode& n) { return n.acc == acc; }));
}

qint64 Model::accMessageTotal(const QString& acc) const {
    qint64 total = 0;
    for (const LNode& n : plan().nodes)
        if (n.acc == acc) total += n.own;
    return total;
}

int Model::foldersToLabel() const {
    return int(std::count_if(plan().nodes.begin(), plan().nodes.end(),
                             [&](const LNode& n) { return !n.fixed && plan().effective(n.id); }));
}

QString Model::labelCountText() const {
    const qsizetype n = plan().newLabels().size();
    if (n == 0) return t(QStringLiteral("ready.newLabels.none"));
    if (n == 1) return t(QStringLiteral("ready.newLabels.one"));
    return t(QStringLiteral("ready.newLabels.many"), {{QStringLiteral("n"), num(n)}});
}

std::optional<LNode> Model::proNode() const {
    if (proSelected())
        if (const LNode* n = plan().node(*proSelected()); n && inReadyScope(*n)) return *n;
    if (readyAcc().isEmpty()) return std::nullopt;
    const QList<LNode> rows = readyRows(readyAcc());
    return rows.isEmpty() ? std::nullopt : std::optional<LNode>(rows.front());
}

QList<LNode> Model::proMatches() const {
    const QString query = folded(LabelPlan::trimBlanks(proQuery()));
    if (query.isEmpty()) return {};
    QList<std::pair<QString, LNode>> found;
    for (const LNode& n : plan().nodes)
        if (inReadyScope(n) && folded(n.name).contains(query))
            found.append({plan().pathNames(n.id).join(u'/'), n});
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return NameOrder::compare(a.first, b.first) < 0;
    });
    QList<LNode> out;
    for (qsizetype i = 0; i < found.size() && i < 200; ++i)
        out.append(found[i].second);
    return out;
}

void Model::toggleAccount(const QString& acc) {
    setReadyAcc(readyAcc() == acc ? QString() : acc);
    setMenuFor(std::nullopt);
    setDrawerFor(std::nullopt);
    setExpandedNode(std::nullopt);
}

void Model::toggleCollapse(const QString& id) {
    TextSet collapsed = collapsedNodes();
    if (!collapsed.remove(id)) collapsed.insert(id);
    setCollapsedNodes(collapsed);
    setMenuFor(std::nullopt);
}

void Model::openMenu(const QString& id) {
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
        if (expandedNode() == id) loadPreview(id);
        break;
    }
}

void Model::proGo(const QString& id) {
    TextSet collapsed = collapsedNodes();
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
