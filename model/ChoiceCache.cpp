/*
 * Derives what the label choice screen shows from the labeling flow's plan: totals, the folder
 * tree of one account, search results and the selected folder. Each signal of the flow drops only
 * the caches that depend on it and queues one publish, so a burst of changes is worked out once.
 * Publishing then rebuilds the missing parts, syncs the two list models and hands the remaining
 * values to the properties. The getters fill their cache on first use and return references into
 * it, which must not be kept across an invalidate.
 */
#include "model/ChoiceCache.h"

#include "foundation/NameOrder.h"
#include "foundation/Saturating.h"
#include "model/LabelingFlow.h"
#include "model/Observable.h"

#include <algorithm>

namespace {

// The order is a contract with rowValues, which lists its values by position: a role added here
// needs its value at the same place there.
const QByteArrayList kRowRoles{"id",        "name",    "account",   "depth", "own",
                               "desc",      "fixed",   "rank",      "label", "pill",
                               "collapsed", "byYears", "canByYears"};

QByteArrayList matchRoles() {
    QByteArrayList roles = kRowRoles;
    // Goes last, where rowValues appends the path when asked for it.
    roles.append("path");
    return roles;
}

// Letter case and diacritics left out, for the search of the pro layout.
QString folded(const QString& text) {
    // Form D splits a letter from its accent, and the accent is then left out as a non-spacing
    // mark: "Română" becomes "romana".
    QString out;
    for (QChar c : text.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing) out += c;
    return out.toCaseFolded();
}

} // namespace

ChoiceCache::ChoiceCache(LabelingFlow* labeling)
    : QObject(labeling), labeling_(labeling), rows_(new KeyedListModel(kRowRoles, this)),
      matches_(new KeyedListModel(matchRoles(), this)) {
    const int all = factsPart | scopePart | rowsPart | listPart | matchesPart | selectionPart;
    connect(labeling, &LabelingFlow::planChanged, this, [this, all] { invalidate(all); });
    // The rows cached per account stay valid when another account is chosen; listPart only makes
    // publish show the other account's rows.
    connect(labeling, &LabelingFlow::readyAccChanged, this,
            [this] { invalidate(scopePart | listPart | matchesPart | selectionPart); });
    connect(labeling, &LabelingFlow::hideLabeledChanged, this, [this] { invalidate(rowsPart); });
    connect(labeling, &LabelingFlow::collapsedNodesChanged, this, [this] { invalidate(rowsPart); });
    connect(labeling, &LabelingFlow::proQueryChanged, this, [this] { invalidate(matchesPart); });
    connect(labeling, &LabelingFlow::proSelectedChanged, this,
            [this] { invalidate(selectionPart); });
    // Even the first fill is queued, so the constructor computes nothing from the flow.
    invalidate(all);
}

// Caches are dropped right away, while the publish waits for the event loop. Five changes in a row
// therefore collect their parts in `stale_` and lead to one publish. listPart and selectionPart
// have no cache to drop; they only bring that publish about.
void ChoiceCache::invalidate(int parts) {
    if (parts & factsPart) facts_.reset();
    if (parts & scopePart) scope_.reset();
    if (parts & rowsPart) rowsByAcc_.clear();
    if (parts & matchesPart) found_.reset();
    stale_ |= parts;
    if (queued_) return;
    queued_ = true;
    QMetaObject::invokeMethod(this, &ChoiceCache::publish, Qt::QueuedConnection);
}

const ChoiceCache::Facts& ChoiceCache::facts() {
    if (facts_) return *facts_;
    const LabelPlan& plan = labeling_->plan();
    // Holds one entry per node in the plan's order, which is why the loop below goes by position.
    const QList<std::optional<QString>> labels = plan.effectiveAll();
    Facts f;
    for (qsizetype pos = 0; pos < plan.nodes.size(); ++pos) {
        const LNode& n = plan.nodes[pos];
        auto& [folders, messages] = f.totals[n.acc];
        // A count of 0 means that the account is met for the first time, so the accounts are
        // listed once each, in the order of the plan.
        if (folders == 0) f.accounts.append(n.acc);
        ++folders;
        Saturating::addTo(messages, n.own);
        // Folders with a fixed label are left out; what remains are those that would get a label
        // from the plan.
        if (!n.fixed && labels[pos]) {
            ++f.toLabel;
            Saturating::addTo(f.pending, n.own);
        }
    }
    f.newLabels = plan.newLabels().size();
    return *(facts_ = std::move(f));
}

const ChoiceCache::Scope& ChoiceCache::scope() {
    if (scope_) return *scope_;
    Scope s;
    for (const LNode& n : labeling_->plan().nodes) {
        if (!labeling_->inReadyScope(n)) continue;
        ++s.folders;
        Saturating::addTo(s.messages, n.own);
        if (n.fixed) ++s.labeled;
    }
    return *(scope_ = s);
}

// Builds the visible tree of one account as a flat list and keeps it per account, so switching
// back and forth does not build it again.
const QList<LNode>& ChoiceCache::rowsOf(const QString& acc) {
    if (const auto it = rowsByAcc_.constFind(acc); it != rowsByAcc_.constEnd()) return *it;
    const LabelPlan& plan = labeling_->plan();
    const bool hide = labeling_->hideLabeled();
    const LabelingFlow::TextSet& collapsed = labeling_->collapsedNodes();
    QList<const LNode*> tops;
    for (const LNode& n : plan.nodes)
        if (!n.parent && n.acc == acc) tops.append(&n);
    std::stable_sort(tops.begin(), tops.end(), [](const LNode* a, const LNode* b) {
        if (a->rank != b->rank) return a->rank < b->rank;
        return NameOrder::compare(a->name, b->name) < 0;
    });
    QList<LNode> rows;
    QSet<QString> met;
    // Pre-order with a stack of its own: a folder path may be thousands of names deep.
    QList<const LNode*> pending(tops.rbegin(), tops.rend());
    while (!pending.isEmpty()) {
        const LNode* n = pending.takeLast();
        // The `met` set keeps a folder from being listed twice and ends the walk if parents form a
        // loop. A hidden folder takes its subfolders with it, since they are never pushed.
        if (met.contains(n->id) || (hide && n->fixed)) continue;
        met.insert(n->id);
        rows.append(*n);
        // A collapsed folder keeps its own row; only what lies below it is left out.
        if (collapsed.contains(n->id)) continue;
        const QList<const LNode*> kids = plan.children(n->id);
        pending.append(QList<const LNode*>(kids.rbegin(), kids.rend()));
    }
    return *rowsByAcc_.insert(acc, rows);
}

const QList<LNode>& ChoiceCache::matches() {
    if (found_) return *found_;
    const LabelPlan& plan = labeling_->plan();
    const QString query = folded(LabelPlan::trimBlanks(labeling_->proQuery()));
    QList<std::pair<QString, LNode>> found;
    // Every name contains an empty text, so without this test a blank query would match each
    // folder in scope.
    if (!query.isEmpty())
        for (const LNode& n : plan.nodes)
            if (labeling_->inReadyScope(n) && folded(n.name).contains(query))
                found.append({plan.pathNames(n.id).join(u'/'), n});
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return NameOrder::compare(a.first, b.first) < 0;
    });
    QList<LNode> out;
    // The cut comes after the sort, so the 200 kept are the first by path, not the first met in
    // the plan.
    for (qsizetype i = 0; i < found.size() && i < 200; ++i)
        out.append(found[i].second);
    return *(found_ = out);
}

QList<KeyedListModel::Row> ChoiceCache::rowValues(const QList<LNode>& nodes, bool withPath) const {
    const LabelPlan& plan = labeling_->plan();
    const LabelingFlow::TextSet& collapsed = labeling_->collapsedNodes();
    QList<KeyedListModel::Row> out;
    out.reserve(nodes.size());
    for (const LNode& n : nodes) {
        // One value per role, in the order of kRowRoles; a missing fixed label or label text
        // becomes an empty string.
        QVariantList values{n.id,
                            n.name,
                            n.acc,
                            n.depth,
                            n.own,
                            n.desc,
                            n.fixed.value_or(QString()),
                            n.rank,
                            plan.labelText(n.id).value_or(QString()),
                            rawValue(plan.state(n.id)),
                            collapsed.contains(n.id),
                            plan.byYears.contains(n.id),
                            plan.canMarkByYears(n.id)};
        if (withPath) values.append(plan.pathNames(n.id).join(u'/'));
        out.append({n.id, values});
    }
    return out;
}

void ChoiceCache::publish() {
    queued_ = false;
    // The lists are synced only when one of their parts is stale, while the values below are
    // gathered on each publish, from the caches where these still stand.
    if (stale_ & (rowsPart | listPart))
        rows_->sync(rowValues(rowsOf(labeling_->readyAcc()), false));
    if (stale_ & matchesPart) matches_->sync(rowValues(matches(), true));
    stale_ = 0;

    const Facts& f = facts();
    QVariantMap totals;
    for (auto it = f.totals.constBegin(); it != f.totals.constEnd(); ++it)
        totals.insert(it.key(), QVariantMap{{QStringLiteral("folders"), it->first},
                                            {QStringLiteral("messages"), it->second}});
    const Scope& s = scope();
    QVariantMap pro;
    // One node gives exactly one row, so front() is valid here. With nothing selected the map
    // stays empty.
    if (const std::optional<LNode> node = labeling_->proNode())
        pro = rows_->valuesOf(rowValues({*node}, false).front());

    using Self = ChoiceCache;
    observable::assign(this, shown_.accounts, f.accounts, &Self::readyAccountsChanged);
    observable::assign(this, shown_.labeled, s.labeled, &Self::labeledFolderCountChanged);
    observable::assign(this, shown_.folders, s.folders, &Self::readyFolderCountChanged);
    observable::assign(this, shown_.messages, s.messages, &Self::readyMessageTotalChanged);
    observable::assign(this, shown_.accTotals, totals, &Self::accTotalsChanged);
    observable::assign(this, shown_.toLabel, f.toLabel, &Self::foldersToLabelChanged);
    observable::assign(this, shown_.pending, f.pending, &Self::pendingMessagesChanged);
    observable::assign(this, shown_.newLabels, int(f.newLabels), &Self::newLabelCountChanged);
    observable::assign(this, shown_.labelCountText, labeling_->labelCountText(),
                       &Self::labelCountTextChanged);
    observable::assign(this, shown_.proNode, pro, &Self::proNodeChanged);
}
