#pragma once
#include "model/KeyedListModel.h"
#include "ui/kit/ModelReader.h"

#include <QtQml/qqmlregistration.h>

// The labeling result table as one list a lazy view walks: per account, in order of first
// appearance, a group head (the account, its folder count, the column headings) and then its
// folder rows in the order of the engine's answer. Each entry carries its texts ready to show.
class ResultTableRows : public ModelReader {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(KeyedListModel* entries READ entries CONSTANT)
public:
    explicit ResultTableRows(QObject* parent = nullptr);

    KeyedListModel* entries() const { return entries_; }

    // The roles of an entry. A head: kind "head", title, count, first. A row: kind "row",
    // title (the folder), failed, found, added, positive, had, label, note, warn, help.
    static const QByteArrayList roles;
    static QList<KeyedListModel::Row> entriesFor(const Model& m, const QList<ApplyResult>& rows);
    // The group's title: "—" without an account, the local folders by their shown name.
    static QString accountTitle(const Model& m, const QString& acc);

protected:
    QList<QMetaObject::Connection> follow(Model& model) override;
    void reread() override;

private:
    KeyedListModel* entries_;
};
