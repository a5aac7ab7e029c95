/*
 * Feeds the archive window's two flat list models, the search results and the visible folder rows,
 * to their views. Each model keeps its own copy of the rows and answers data() from it by role.
 * sync() brings that copy to a new list through syncRows, with the path as the row's identity,
 * while append() adds a further page of results at the end without comparing the rows already
 * there.
 */
#include "archive/ArchiveLists.h"

namespace {

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

void ArchiveResultList::sync(const QList<MailIndex::Row>& rows) {
    syncRows(rows_, rows, [](const MailIndex::Row& r) { return text(r.path); });
}

void ArchiveResultList::append(const QList<MailIndex::Row>& rows) {
    // An empty page would announce a range whose last row lies before its first.
    if (rows.isEmpty()) return;
    // The range is inclusive and must be announced before rows_ grows: with 200 rows listed and 50
    // added it is 200 to 249.
    beginInsertRows({}, int(rows_.size()), int(rows_.size() + rows.size() - 1));
    rows_.append(rows);
    endInsertRows();
    emit countChanged();
}

int ArchiveResultList::rowCount(const QModelIndex& parent) const {
    // A valid parent is a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant ArchiveResultList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size()) return {};
    const MailIndex::Row& r = rows_[index.row()];
    switch (role) {
    case PathRole:
        return text(r.path);
    case SubjectRole:
        return text(r.subject);
    case FromRole:
        return text(r.from);
    case ToRole:
        return text(r.to);
    case DateRole:
        return text(r.date);
    case TsRole:
        return r.ts;
    case FolderRole:
        return text(r.folder);
    case AttachmentsRole:
        return qint64(r.attachments);
    case SnippetRole:
        return text(r.snippet);
    default:
        return {};
    }
}

// These names are what a QML delegate binds to, so renaming one breaks the delegates that use it.
QHash<int, QByteArray> ArchiveResultList::roleNames() const {
    return {{PathRole, "path"},      {SubjectRole, "subject"},
            {FromRole, "from"},      {ToRole, "to"},
            {DateRole, "date"},      {TsRole, "ts"},
            {FolderRole, "folder"},  {AttachmentsRole, "attachments"},
            {SnippetRole, "snippet"}};
}

void ArchiveFolderList::sync(const QList<ArchiveFolderNode>& nodes) {
    syncRows(nodes_, nodes, [](const ArchiveFolderNode& n) { return n.path; });
}

int ArchiveFolderList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(nodes_.size());
}

QVariant ArchiveFolderList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= nodes_.size()) return {};
    const ArchiveFolderNode& n = nodes_[index.row()];
    switch (role) {
    case PathRole:
        return n.path;
    case NameRole:
        return n.name;
    case DepthRole:
        return n.depth;
    case CountRole:
        return n.count;
    case HasChildrenRole:
        return n.hasChildren;
    default:
        return {};
    }
}

QHash<int, QByteArray> ArchiveFolderList::roleNames() const {
    return {{PathRole, "path"},
            {NameRole, "name"},
            {DepthRole, "depth"},
            {CountRole, "count"},
            {HasChildrenRole, "hasChildren"}};
}
