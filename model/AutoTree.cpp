/*
 * Turns one account's monitored rows into the visible lines of a folder tree. autoTreeBuild splits
 * the labels into nodes, marks the folders above gone ones, then walks the tree and skips what
 * lies under closed folders. autoTreeItems puts a cache in front of it. Nodes refer to each other
 * by index, because the vector moves them as it grows.
 */
#include "model/AutoTree.h"

#include "foundation/NameOrder.h"
#include "model/Model.h"

#include <algorithm>
#include <vector>

QHash<QString, AutoTreeCacheEntry> gAutoTreeCache;

namespace {

// One folder while the tree is built; nodes are made parents first, so a child's index is
// always above its parent's.
struct Node {
    QString name;
    QString path;
    std::optional<ConfigRow> row;
    QHash<QString, int> kids; // by key: the name, or name U+0001 fid for a second row
    int parent = -1;
};

// Plain text order by Unicode scalar values (UTF-16 code units would put U+E000..U+FFFF after
// the characters beyond the basic plane).
bool scalarLess(const QString& a, const QString& b) {
    const QList<uint> x = a.toUcs4();
    const QList<uint> y = b.toUcs4();
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end());
}

QStringList components(const QString& label) {
    QStringList parts = label.split(u'/', Qt::SkipEmptyParts);
    // An empty label or one of slashes alone still needs a component, or its row would land on the
    // root and never be shown.
    if (parts.isEmpty()) parts.append(label);
    return parts;
}

} // namespace

QString AutoItem::id() const {
    // The prefix keeps a row and a header apart even if the rest of their ids is equal.
    if (kind == Kind::row) return QStringLiteral("r|") + row.key();
    return QStringLiteral("h|") + path;
}

QList<AutoItem> autoTreeBuild(const QList<ConfigRow>& rows,
                              const std::optional<QSet<QString>>& expanded,
                              const QSet<QString>& gone, const AutoRank& rank) {
    // Node 0 is the nameless root; it gets no line of its own.
    std::vector<Node> nodes(1);
    for (const ConfigRow& row : rows) {
        const QStringList parts = components(row.label);
        int at = 0;
        QString path;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const QString& c = parts[i];
            path = path.isEmpty() ? c : path + u'/' + c;
            QString key = c;
            if (i == parts.size() - 1) {
                const auto same = nodes[size_t(at)].kids.constFind(c);
                // Only a node that already has a row forces a second one. With "A/B" listed twice,
                // the later row gets its own node beside the first, with its fid in key and path.
                // A node made only as the parent of a deeper folder takes the row itself and stops
                // being a header.
                if (same != nodes[size_t(at)].kids.cend() && nodes[size_t(*same)].row) {
                    const QString second = QChar(0x0001) + row.fid;
                    key += second;
                    path += second;
                }
            }
            const auto found = nodes[size_t(at)].kids.constFind(key);
            if (found != nodes[size_t(at)].kids.cend()) {
                at = *found;
                continue;
            }
            const int made = int(nodes.size());
            // This may reallocate the nodes, so the parent is looked up again by index below.
            nodes.push_back(Node{c, path, std::nullopt, {}, at});
            nodes[size_t(at)].kids.insert(key, made);
            at = made;
        }
        nodes[size_t(at)].row = row;
    }

    // A folder holding a gone folder at any depth below it is shown open.
    std::vector<bool> goneBelow(nodes.size(), false);
    // Children have higher indexes than their parents, so one backward pass carries the mark to
    // the top. If "A/B/C" is gone, B and A are marked but C is not. The root is left out because
    // it has no parent.
    for (size_t i = nodes.size() - 1; i > 0; --i) {
        const Node& n = nodes[i];
        if (goneBelow[i] || (n.row && gone.contains(n.row->label)))
            goneBelow[size_t(n.parent)] = true;
    }

    // Ranked once for the whole tree: a node's sort reads its children's ranks only.
    std::vector<int> ranks(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i)
        ranks[i] = nodes[i].row && rank ? rank(*nodes[i].row) : 9;
    const auto sortedKids = [&](const Node& n) {
        std::vector<int> kids(n.kids.begin(), n.kids.end());
        std::sort(kids.begin(), kids.end(), [&](int a, int b) {
            const Node& x = nodes[size_t(a)];
            const Node& y = nodes[size_t(b)];
            if (ranks[size_t(a)] != ranks[size_t(b)]) return ranks[size_t(a)] < ranks[size_t(b)];
            const int byName = NameOrder::compare(x.name, y.name);
            if (byName != 0) return byName < 0;
            // Paths differ between siblings, so the order is complete and does not depend on the
            // hash's iteration order.
            return scalarLess(x.path, y.path);
        });
        return kids;
    };

    // Pre-order without recursion: a folder path may be thousands of names deep.
    struct Level {
        std::vector<int> kids;
        size_t next = 0;
        int depth = 0;
    };
    QList<AutoItem> out;
    std::vector<Level> stack;
    stack.push_back({sortedKids(nodes[0]), 0, 0});
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.next == level.kids.size()) {
            stack.pop_back();
            continue;
        }
        // Index and depth are copied out because the push below may move the levels and leave
        // `level` dangling. Advancing `next` first makes the walk resume at the following sibling
        // once the children are done.
        const int index = level.kids[level.next++];
        const int depth = level.depth;
        const Node& n = nodes[size_t(index)];
        const bool hasKids = !n.kids.isEmpty();
        // A line without children counts as open, and a gone folder below overrides a closed
        // state.
        const bool open =
            !expanded || !hasKids || expanded->contains(n.path) || goneBelow[size_t(index)];
        AutoItem item;
        item.depth = depth;
        item.node = AutoNode{n.path, hasKids, open};
        if (n.row) {
            item.kind = AutoItem::Kind::row;
            item.row = *n.row;
        } else {
            item.path = n.path;
            item.name = n.name;
        }
        out.append(item);
        // Children are sorted only when their folder is open, so closed branches cost no sorting.
        if (open && hasKids) stack.push_back({sortedKids(n), 0, depth + 1});
    }
    return out;
}

QList<AutoItem> autoTreeItems(const QList<ConfigRow>& rows,
                              const std::optional<QSet<QString>>& expanded,
                              const QSet<QString>& gone, const AutoRank& rank, bool cache) {
    if (!cache) return autoTreeBuild(rows, expanded, gone, rank);
    // The first row alone names the account, so all rows must belong to the same one.
    const QString key = rows.isEmpty() ? QString() : rows.first().acc;
    const QDateTime stamp = ScanFlow::roleStamp();
    const auto hit = gAutoTreeCache.constFind(key);
    if (hit != gAutoTreeCache.cend() && hit->rows == rows && hit->expanded == expanded &&
        hit->gone == gone && hit->stamp == stamp)
        return hit->out;
    QList<AutoItem> out = autoTreeBuild(rows, expanded, gone, rank);
    // Replaces the account's previous entry, so only its latest inputs can hit.
    gAutoTreeCache.insert(key, {rows, expanded, gone, stamp, out});
    return out;
}
