#pragma once
#include "model/KeyedListModel.h"
#include "ui/shell/ModelStateReader.h"

#include <QAbstractItemModel>
#include <QSet>
#include <QtQml/qqmlregistration.h>

// The candidate summary's lists: per account its line and its folder tree (`groups`), then the
// accounts of the last scan that have nothing in the summary (`lone`). The open state of the
// tree's rows lives here as long as the view that shows it, and is never stored.
class FreeTreeState : public ModelStateReader {
    Q_OBJECT
    QML_ELEMENT
    // Rows {key, kind ("account" or "folder"), name, depth, counts, hasKids, open}.
    Q_PROPERTY(QAbstractItemModel* groups READ groups CONSTANT)
    // Rows {name, note}.
    Q_PROPERTY(QAbstractItemModel* lone READ lone CONSTANT)
    // More than 12 folder rows: the groups scroll in a 340 high area.
    Q_PROPERTY(bool scrolls READ scrolls NOTIFY stateChanged)
    // A summary exists and names no account at all.
    Q_PROPERTY(bool planNone READ planNone NOTIFY stateChanged)
    // The closing separator shows.
    Q_PROPERTY(bool anyAccount READ anyAccount NOTIFY stateChanged)
public:
    // A tree shows this many folder rows without scrolling.
    static constexpr int plainRows = 12;

    explicit FreeTreeState(QObject* parent = nullptr);

    QAbstractItemModel* groups() { return &groups_; }
    QAbstractItemModel* lone() { return &lone_; }
    bool scrolls() const { return scrolls_; }
    bool planNone() const { return planNone_; }
    bool anyAccount() const { return anyAccount_; }

    // Opens a closed row, closes an open one (a row of the `groups` list, by its key).
    Q_INVOKABLE void toggle(const QString& id);
    const QSet<QString>& toggled() const { return toggled_; }

protected:
    QList<QMetaObject::Connection> follow(Model& model) override;
    void reread() override;

private:
    KeyedListModel groups_;
    KeyedListModel lone_;
    QSet<QString> toggled_;
    bool scrolls_ = false;
    bool planNone_ = false;
    bool anyAccount_ = false;
};
