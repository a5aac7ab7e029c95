#pragma once
#include "ui/shell/ModelStateReader.h"

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class ProHistory;

// What the pro overview shows: the four stage cards, the three newest history rows and the
// monthly bars of moved messages. Figures follow the change signals of what they read; the
// history comes from the model's digest, so a redraw never reads the file.
class ProOverviewState : public ModelStateReader {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    // Each card as {title, big, caption, foot, footTone, dot, tab}.
    Q_PROPERTY(QVariantList cards READ cards NOTIFY stateChanged)
    // Each row as {id, title, text, when, statusText, tone}.
    Q_PROPERTY(QVariantList recent READ recent NOTIFY stateChanged)
    // Each bar as {label, value, height, filled}.
    Q_PROPERTY(QVariantList bars READ bars NOTIFY stateChanged)
    Q_PROPERTY(bool barsEmpty READ barsEmpty NOTIFY stateChanged)
public:
    using ModelStateReader::ModelStateReader;

    QString errorText() const;
    QVariantList cards() const;
    QVariantList recent() const;
    QVariantList bars() const;
    bool barsEmpty() const;

    // A click on a card or on the history link: the tab by its raw value.
    Q_INVOKABLE void open(const QString& tab);
    // A click on a row: marks it for the history panel, then opens the history tab.
    Q_INVOKABLE void openRow(const QString& rowId);

protected:
    QList<QMetaObject::Connection> follow(Model& model) override;

private:
    ProHistory* history() const;
};
