#pragma once
#include "freespace/CleanupModel.h"

#include <QList>
#include <QSet>
#include <QString>

// The folder tree of one account in the free-up summary: folder paths split at "/", every level
// counting the messages of all folders below it, largest first. Top-level folders start open and
// deeper ones closed; a row whose id is in `toggled` shows the other way.
namespace FreeTree {

struct TreeRow {
    QString id;   // the account, U+0001, then the row's full path
    QString name; // the path's last part
    int depth = 0;
    int n = 0;
    qint64 bytes = 0;
    bool hasKids = false;
    bool open = false;
    bool operator==(const TreeRow&) const = default;
};

// The row id of `path` in the tree of `acc`.
QString rowId(const QString& acc, const QString& path);

// The visible rows of the group's tree, in display order.
QList<TreeRow> treeRows(const CleanupModel::FreeGroup& group, const QSet<QString>& toggled);

} // namespace FreeTree
