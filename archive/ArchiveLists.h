#pragma once
#include "foundation/InPlaceListModel.h"
#include "mail/MailIndex.h"

#include <QList>
#include <QString>

// One visible row of the archive's folder tree; its path is its identity.
struct ArchiveFolderNode {
    QString path;     // names joined by "/", the account first
    QString name;     // the last name of the path
    int depth = 0;    // 0 for an account
    qint64 count = 0; // messages of the folder and of every folder below it
    bool hasChildren = false;
    const QString& id() const { return path; }
    bool operator==(const ArchiveFolderNode&) const = default;
};

// The archive's result rows for the list view, brought to each new list in place.
class ArchiveResultList final : public InPlaceListModel {
    Q_OBJECT
public:
    enum Role {
        PathRole = Qt::UserRole + 1,
        SubjectRole,
        FromRole,
        ToRole,
        DateRole,
        TsRole,
        FolderRole,
        AttachmentsRole,
        SnippetRole
    };
    using InPlaceListModel::InPlaceListModel;

    void sync(const QList<MailIndex::Row>& rows);
    // Rows added after the last one.
    void append(const QList<MailIndex::Row>& rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<MailIndex::Row> rows_;
};

// The visible rows of the folder tree, brought to each new tree in place.
class ArchiveFolderList final : public InPlaceListModel {
    Q_OBJECT
public:
    enum Role { PathRole = Qt::UserRole + 1, NameRole, DepthRole, CountRole, HasChildrenRole };
    using InPlaceListModel::InPlaceListModel;

    void sync(const QList<ArchiveFolderNode>& nodes);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<ArchiveFolderNode> nodes_;
};
