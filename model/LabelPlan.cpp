/*
 * Turns scan and configuration rows into a folder tree and works out the label of each folder. The
 * tree lives as positions in `nodes`, with an index from id to position and one from parent to
 * children, both of which reindex() must rebuild if ids or parents change. Queries turn an id into
 * a position, then climb with ancestors() or go down with subtree(). Counts, new labels and
 * configuration rows all rest on the effective label, which is computed anew on each call, so a
 * changed choice shows at once.
 */
#include "model/LabelPlan.h"

#include "foundation/NameOrder.h"
#include "foundation/Saturating.h"
#include "foundation/TableReading.h"
#include "foundation/Tables.h"

#include <algorithm>
#include <climits>

namespace {

// Seven fields are required because nodesFrom() reads up to row[6] without another test.
bool isFolderRow(const QStringList& row) {
    return row.size() >= 7 && row[0] == u"T";
}

} // namespace

QString LabelPlan::trimBlanks(const QString& text) {
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && (text[from] == u' ' || text[from] == u'\t'))
        ++from;
    while (to > from && (text[to - 1] == u' ' || text[to - 1] == u'\t'))
        --to;
    return text.mid(from, to - from);
}

// The same cleaning config.tsv gives a field, so the engine and the table get one name.
QString LabelPlan::cleanLabel(const QString& label) {
    return trimBlanks(Tables::cleanField(label));
}

LabelPlan::LabelPlan(QList<LNode> list) : nodes(std::move(list)) {
    // The index must come first, since ancestors() finds each parent through it.
    reindex();
    for (int i = 0; i < nodes.size(); ++i) {
        const QList<int> up = ancestors(i);
        nodes[i].depth = int(up.size());
        nodes[i].desc = 0;
    }
    // Each folder adds one to every ancestor, so a chain A > B > C gives A 2, B 1 and C 0. This
    // needs a loop of its own, as the first one is still setting counts to zero.
    for (int i = 0; i < nodes.size(); ++i)
        for (int a : ancestors(i))
            ++nodes[a].desc;
}

void LabelPlan::reindex() {
    index_.clear();
    children_.clear();
    for (int i = 0; i < nodes.size(); ++i) {
        // A repeated id points to its last position, while the child lists keep every position.
        index_.insert(nodes[i].id, i);
        if (nodes[i].parent) children_[*nodes[i].parent].append(i);
    }
}

QList<LNode> LabelPlan::nodesFrom(const Rows& scan) {
    QList<LNode> out;
    for (const QStringList& row : scan) {
        if (!isFolderRow(row)) continue;
        const auto own = Tables::readDigits(row[5]);
        const auto rank = Tables::parseInt(row[6]);
        // A row whose message count or rank does not read is dropped whole; its subfolders stay
        // and then have a parent that is not in the plan.
        if (!own || !rank) continue;
        LNode n;
        n.id = row[2];
        n.acc = row[1];
        n.name = row[4];
        // "0" in the parent field marks a top folder, which is kept as no parent at all.
        if (row[3] != u"0") n.parent = row[3];
        n.own = *own;
        n.rank = int(std::clamp<qint64>(*rank, INT_MIN, INT_MAX));
        out.append(n);
    }
    return out;
}

// The order matters: nodes first, then configured labels, then the defaults, which must see which
// folders are already fixed.
LabelPlan LabelPlan::build(const Rows& parsed, const QList<ConfigRow>& cfg) {
    LabelPlan plan(nodesFrom(parsed));
    for (const QStringList& row : parsed) {
        if (row.size() < 6 || (row[0] != u"S" && row[0] != u"R")) continue;
        if (const auto year = Tables::parseInt(row[4]))
            plan.years[row[2]].append(int(std::clamp<qint64>(*year, INT_MIN, INT_MAX)));
    }
    for (auto& list : plan.years)
        std::sort(list.begin(), list.end(), std::greater<>());

    for (const ConfigRow& row : cfg) {
        const int pos = plan.position(row.fid);
        // Pending rows are wishes not yet carried out, so they fix nothing. Rows for folders
        // outside the plan are passed over.
        if (row.pending || row.value.isEmpty() || pos < 0) continue;
        if (row.kind == u"D" || row.kind == u"Y") {
            plan.nodes[pos].fixed = row.value;
        } else if (row.kind == u"F") {
            // An "F" row labels its folder and fills the gaps below it. A subfolder fixed by an
            // earlier row keeps its label, and a later "D" or "Y" row still replaces one filled in
            // here.
            plan.nodes[pos].fixed = row.value;
            for (int below : plan.subtree(pos))
                if (!plan.nodes[below].fixed) plan.nodes[below].fixed = row.value;
        }
    }
    plan.applyDefaults();
    return plan;
}

int LabelPlan::position(const QString& id) const {
    return index_.value(id, -1);
}

int LabelPlan::parentPosition(int pos) const {
    const std::optional<QString>& parent = nodes[pos].parent;
    return parent ? position(*parent) : -1;
}

// The start counts as met, so if A and B name each other as parent, the ancestors of A are just B.
QList<int> LabelPlan::ancestors(int pos) const {
    QList<int> up;
    QSet<int> met{pos};
    for (int p = parentPosition(pos); p >= 0 && up.size() < nodes.size(); p = parentPosition(p)) {
        if (met.contains(p)) break;
        met.insert(p);
        up.append(p);
    }
    return up;
}

QList<int> LabelPlan::subtree(int pos) const {
    QList<int> out;
    QSet<int> met;
    QList<int> stack{pos};
    while (!stack.isEmpty()) {
        const int p = stack.takeLast();
        if (met.contains(p)) continue;
        met.insert(p);
        out.append(p);
        // Children are pushed in reverse because the stack gives back the last one first: for
        // children 3 and 5, 5 goes on before 3, and 3 is visited first.
        const QList<int> kids = children_.value(nodes[p].id);
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            stack.append(*it); // scan order on each level
    }
    return out;
}

// The pointer leads into `nodes` and holds only until that list changes.
const LNode* LabelPlan::node(const QString& id) const {
    const int pos = position(id);
    return pos < 0 ? nullptr : &nodes[pos];
}

// The farthest ancestor found is the main folder; a folder without ancestors is its own, and an
// unknown id comes back unchanged.
QString LabelPlan::mainFolder(const QString& id) const {
    const int pos = position(id);
    if (pos < 0) return id;
    const QList<int> up = ancestors(pos);
    return nodes[up.isEmpty() ? pos : up.back()].id;
}

std::optional<QString> LabelPlan::effective(const QString& id) const {
    int pos = position(id);
    if (pos < 0) return std::nullopt;
    const QList<int> up = ancestors(pos);
    // At each folder a choice is asked before a configured label, and only when both are absent
    // does the climb go on. up[step] is the next folder, so the search ends after the last
    // ancestor.
    for (qsizetype step = 0;; ++step) {
        const LNode& n = nodes[pos];
        // An empty choice ends the search without a label; going on would let the folder inherit
        // after all.
        if (const auto it = explicitLabels.constFind(n.id); it != explicitLabels.constEnd())
            return it->isEmpty() ? std::nullopt : std::optional<QString>(*it);
        if (n.fixed) return n.fixed;
        if (step >= up.size()) return std::nullopt;
        pos = up[step];
    }
}

PillState LabelPlan::state(const QString& id) const {
    const LNode* n = node(id);
    if (!n) return PillState::none;
    if (n->fixed) return PillState::fixed;
    // Tested before the explicit choice, so a folder whose choice is "" shows as having no label.
    if (!effective(id)) return PillState::none;
    return explicitLabels.contains(id) ? PillState::explicitChoice : PillState::inherited;
}

// For Rome in Work > Trips > Rome this offers Work, Trips and Rome. For Trips the parent is
// already the main folder, so only Work and Trips are offered, and Work itself has just one entry.
QList<LabelOption> LabelPlan::canon(const QString& id) const {
    const LNode* n = node(id);
    if (!n) return {};
    QList<LabelOption> out{{node(mainFolder(id))->name, QStringLiteral("main")}};
    const LNode* parent = n->parent ? node(*n->parent) : nullptr;
    if (n->depth > 1 && parent) out.append({parent->name, QStringLiteral("parent")});
    if (n->parent) out.append({n->name, QStringLiteral("name")});
    return out;
}

QList<LabelOption> LabelPlan::options(const QString& id) const {
    QList<LabelOption> out = canon(id);
    const std::optional<QString> now = effective(id);
    // A label typed by hand or inherited from farther up may not be among the folder names; it is
    // added so that the current label can be seen in the menu.
    if (now &&
        std::none_of(out.begin(), out.end(), [&](const LabelOption& o) { return o.text == *now; }))
        out.append({*now, QStringLiteral("added")});
    out.append({QString(), QStringLiteral("none")});
    return out;
}

bool LabelPlan::canMarkByYears(const QString& id) const {
    const LNode* n = node(id);
    return n && !n->fixed && n->rank <= 2 && !years.value(id).isEmpty();
}

QStringList LabelPlan::labels(const QString& id) const {
    return labelsWith(id, effective(id));
}

QStringList LabelPlan::labelsWith(const QString& id, const std::optional<QString>& label) const {
    if (!label) return {};
    // A folder marked by years gets one label for each year: "Work" with 2024 and 2023 gives "Work
    // 2024" and "Work 2023".
    if (!byYears.contains(id)) return {*label};
    QStringList out;
    for (int year : years.value(id))
        out.append(*label + u' ' + QString::number(year));
    return out;
}

std::optional<QString> LabelPlan::labelText(const QString& id) const {
    if (!effective(id)) return std::nullopt;
    const QStringList all = labels(id);
    // Three labels are shown in full; from the fourth on, the first three are followed by an
    // ellipsis.
    if (all.size() <= 3) return all.join(QStringLiteral(", "));
    return all.mid(0, 3).join(QStringLiteral(", ")) + QStringLiteral(", …");
}

QStringList LabelPlan::pathNames(const QString& id) const {
    const int pos = position(id);
    if (pos < 0) return {};
    QStringList out{nodes[pos].name};
    for (int p : ancestors(pos))
        out.prepend(nodes[p].name);
    return out;
}

QList<const LNode*> LabelPlan::children(const QString& id) const {
    QList<const LNode*> out;
    for (int p : children_.value(id))
        out.append(&nodes[p]);
    // Folders whose names compare equal stay in scan order.
    std::stable_sort(out.begin(), out.end(), [](const LNode* a, const LNode* b) {
        return NameOrder::compare(a->name, b->name) < 0;
    });
    return out;
}

qint64 LabelPlan::subtreeSum(const QString& id, bool onlyToLabel) const {
    const int pos = position(id);
    if (pos < 0) return 0;
    qint64 total = 0;
    // With onlyToLabel, folders already fixed and folders without a label are left out, the same
    // test that pendingMessages() applies to the whole plan.
    for (int p : subtree(pos))
        if (!onlyToLabel || (!nodes[p].fixed && effective(nodes[p].id)))
            Saturating::addTo(total, nodes[p].own);
    return total;
}

qint64 LabelPlan::subtreeTotal(const QString& id) const {
    return subtreeSum(id, false);
}

qint64 LabelPlan::toLabel(const QString& id) const {
    return subtreeSum(id, true);
}

QList<std::optional<QString>> LabelPlan::effectiveAll() const {
    enum : char { unknown, climbing, known };
    QList<std::optional<QString>> out(nodes.size());
    QList<char> state(nodes.size(), unknown);
    QList<int> chain;
    for (int start = 0; start < nodes.size(); ++start) {
        // Climb to the folder that decides; every folder passed on the way inherits its answer.
        // A folder met twice is a cycle without a label.
        chain.clear();
        std::optional<QString> label;
        // The climb ends at a decided folder, at a choice, at a fixed label, past the top, or at a
        // folder of this same chain. For C below B below A, starting at C settles all three, and
        // later starts at A or B stop at once.
        for (int pos = start; pos >= 0 && state[pos] != climbing; pos = parentPosition(pos)) {
            if (state[pos] == known) {
                label = out[pos];
                break;
            }
            state[pos] = climbing;
            chain.append(pos);
            const LNode& n = nodes[pos];
            if (const auto it = explicitLabels.constFind(n.id); it != explicitLabels.constEnd()) {
                // An empty choice leaves the label unset but still ends the climb, just as in
                // effective().
                if (!it->isEmpty()) label = *it;
                break;
            }
            if (n.fixed) {
                label = n.fixed;
                break;
            }
        }
        for (int pos : chain) {
            out[pos] = label;
            state[pos] = known;
        }
    }
    // A repeated id answers as its last folder does.
    for (int pos = 0; pos < nodes.size(); ++pos)
        if (const int last = position(nodes[pos].id); last != pos) out[pos] = out[last];
    return out;
}

qint64 LabelPlan::pendingMessages() const {
    const QList<std::optional<QString>> labels = effectiveAll();
    qint64 total = 0;
    for (int pos = 0; pos < nodes.size(); ++pos)
        if (!nodes[pos].fixed && labels[pos]) Saturating::addTo(total, nodes[pos].own);
    return total;
}

QStringList LabelPlan::newLabels() const {
    QSet<QString> fixedLabels;
    for (const LNode& n : nodes)
        if (n.fixed) fixedLabels.insert(*n.fixed);
    const QList<std::optional<QString>> inEffect = effectiveAll();
    QStringList out;
    QSet<QString> seen;
    for (int pos = 0; pos < nodes.size(); ++pos) {
        const LNode& n = nodes[pos];
        if (n.fixed) continue;
        // Labels are compared as they will be created, with the year, so "Work" being in use does
        // not hide "Work 2024".
        for (const QString& label : labelsWith(n.id, inEffect[pos]))
            if (!fixedLabels.contains(label) && !seen.contains(label)) {
                seen.insert(label);
                out.append(label);
            }
    }
    // Plain case-sensitive order, unlike the name order of children().
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) {
        return QStringView(a).compare(QStringView(b), Qt::CaseSensitive) < 0;
    });
    return out;
}

QList<ConfigRow> LabelPlan::configRows(const QList<ConfigRow>& existing) const {
    QList<ConfigRow> rows = existing;
    for (const LNode& n : nodes) {
        if (n.fixed) continue;
        const std::optional<QString> label = effective(n.id);
        if (!label) continue;
        const QString clean = cleanLabel(*label);
        // A choice that cleaning leaves empty writes no row, and the rows already there for the
        // folder stay.
        if (clean.isEmpty()) continue;
        // An older "D" or "Y" row of this folder gives way to the new one, so saving twice adds no
        // duplicates. Its "F" rows are kept.
        rows.removeIf([&](const ConfigRow& r) {
            return (r.kind == u"D" || r.kind == u"Y") && r.fid == n.id;
        });
        // The value is the bare label even for "Y" rows; the kind alone says that years are to be
        // added.
        rows.append({.kind = byYears.contains(n.id) ? QStringLiteral("Y") : QStringLiteral("D"),
                     .fid = n.id,
                     .acc = n.acc,
                     .label = pathNames(n.id).join(u'/'),
                     .value = clean,
                     .pending = true,
                     .count = n.own,
                     .applied = {},
                     .enabled = true});
    }
    return rows;
}

void LabelPlan::choose(const QString& id, const QString& label) {
    const LNode* n = node(id);
    if (!n || n->fixed) return;
    const QString trimmed = trimBlanks(label);
    // Choosing what the parent already gives removes the choice, so the folder follows later
    // changes above it. An empty label is therefore stored only where it stops a label from the
    // parent, or on a top folder.
    if (n->parent && effective(*n->parent).value_or(QString()) == trimmed) {
        explicitLabels.remove(id);
        return;
    }
    explicitLabels.insert(id, trimmed);
}

// Only gaps are filled: a choice already made stays, even an empty one.
void LabelPlan::applyDefaults() {
    for (const LNode& n : nodes)
        if (n.isRoot() && !n.fixed && !explicitLabels.contains(n.id))
            explicitLabels.insert(n.id, n.name);
}

void LabelPlan::toggleYears(const QString& id) {
    if (!canMarkByYears(id)) return;
    // remove() reports whether the mark was there, so a single test switches it either way.
    if (!byYears.remove(id)) byYears.insert(id);
}
