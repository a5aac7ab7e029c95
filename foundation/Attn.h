#pragma once
#include <QList>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

// A further button of an attention item; every construction makes a new id.
struct AttnAction {
    AttnAction(QString title, std::function<void()> action)
        : title(std::move(title)), action(std::move(action)) {}

    QUuid id = QUuid::createUuid();
    QString title;
    std::function<void()> action;
};

// One item of the home page's attention list, keyed by its id.
struct Attn {
    QString id;
    QString text;
    std::optional<QString> actionTitle;
    std::function<void()> action; // empty: no main button action
    QList<AttnAction> more;
};
