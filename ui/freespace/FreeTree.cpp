#include "ui/freespace/FreeTree.h"

#include "freespace/CleanupText.h"

#include <QHash>

#include <algorithm>

namespace FreeTree {
namespace {

struct Nd {
    int n = 0;
    qint64 bytes = 0;
    QStringList kids; // full paths of the direct subfolders, in the order first met
};

using Nodes = QHash<QString, Nd>;

// The non-empty parts of a path; the whole path when it has none.
QStringList partsOf(const QString& path) {
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    return parts.isEmpty() ? QStringList{path} : parts;
}

// Larger first; equal sizes in code-point order of their paths.
void byBytes(QStringList& paths, const Nodes& nodes) {
    std::sort(paths.begin(), paths.end(), [&](const QString& a, const QString& b) {
        const qint64 sa = nodes.value(a).bytes;
        const qint64 sb = nodes.value(b).bytes;
        if (sa != sb) return sa > sb;
        return Cleanup::codePointLess(a, b);
    });
}

void walk(const QString& acc, const QString& path, int depth, Nodes& nodes,
          const QSet<QString>& toggled, QList<TreeRow>& rows) {
    const auto node = nodes.find(path);
    if (node == nodes.end()) return;
    byBytes(node->kids, nodes);
    const QString id = rowId(acc, path);
    const bool open = (depth == 0) != toggled.contains(id);
    const QStringList kids = node->kids; // the walk below may grow the table
    rows.append(
        TreeRow{id, partsOf(path).constLast(), depth, node->n, node->bytes, !kids.isEmpty(), open});
    if (!open) return;
    for (const QString& kid : kids)
        walk(acc, kid, depth + 1, nodes, toggled, rows);
}

} // namespace

QString rowId(const QString& acc, const QString& path) {
    return acc + QChar(0x0001) + path;
}

QList<TreeRow> treeRows(const CleanupModel::FreeGroup& group, const QSet<QString>& toggled) {
    Nodes nodes;
    QStringList top;
    for (const CleanupModel::FreeFolder& folder : group.folders) {
        QString running;
        for (const QString& part : partsOf(CleanupModel::shortFolder(folder.name))) {
            const QString parent = running;
            running = running.isEmpty() ? part : running + u'/' + part;
            if (!nodes.contains(running)) {
                nodes.insert(running, Nd{});
                if (parent.isEmpty())
                    top.append(running);
                else
                    nodes[parent].kids.append(running);
            }
            Nd& node = nodes[running];
            node.n += folder.n;
            node.bytes += folder.bytes;
        }
    }
    byBytes(top, nodes);
    QList<TreeRow> rows;
    for (const QString& path : std::as_const(top))
        walk(group.acc, path, 0, nodes, toggled, rows);
    return rows;
}

} // namespace FreeTree
