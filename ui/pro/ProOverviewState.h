#pragma once
#include "model/KeyedListModel.h"
#include "ui/shell/ModelStateReader.h"

#include <QDateTime>
#include <QtQml/qqmlregistration.h>

class ProHistory;

// What the pro overview shows: the four stage cards, the three newest history rows and the
// monthly bars of moved messages. Figures follow the change signals of what they read; the
// history comes from the model's digest, so a redraw never reads the file. The three lists are
// brought up to date in place: their delegates live in layouts, which must not be left holding
// a destroyed one until their next frame.
class ProOverviewState : public ModelStateReader {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    // One row per stage, keyed by its tab. Roles: title, big, caption, foot, footTone, dot, tab.
    Q_PROPERTY(KeyedListModel* cards READ cards CONSTANT)
    // The newest rows, keyed by row id. Roles: rowId, title, text, when, statusText, tone.
    Q_PROPERTY(KeyedListModel* recent READ recent CONSTANT)
    // One row per month, keyed by its place, oldest first. Roles: label, value, barHeight, filled.
    Q_PROPERTY(KeyedListModel* bars READ bars CONSTANT)
    Q_PROPERTY(bool barsEmpty READ barsEmpty NOTIFY stateChanged)
public:
    explicit ProOverviewState(QObject* parent = nullptr);

    QString errorText() const;
    KeyedListModel* cards() const { return cards_; }
    KeyedListModel* recent() const { return recent_; }
    KeyedListModel* bars() const { return bars_; }
    bool barsEmpty() const { return barsEmpty_; }

    // A click on a card or on the history link: the tab by its raw value.
    Q_INVOKABLE void open(const QString& tab);
    // A click on a row: marks it for the history panel, then opens the history tab.
    Q_INVOKABLE void openRow(const QString& rowId);

protected:
    QList<QMetaObject::Connection> follow(Model& model) override;

private:
    ProHistory* history() const;
    // The lists and what follows from them, at one moment.
    void syncLists();
    void syncCards(const QDateTime& now);
    void syncRecent();
    void syncBars(const QDateTime& now);

    KeyedListModel* cards_;
    KeyedListModel* recent_;
    KeyedListModel* bars_;
    bool barsEmpty_ = true; // no month moved anything
};
