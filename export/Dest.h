#pragma once
#include <QObject>
#include <QString>

enum class DestKind { icloud, cloud, network, external, documents, custom };

// An export destination.
struct Dest {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(DestKind kind MEMBER kind)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subKey MEMBER subKey)
    Q_PROPERTY(QString path MEMBER path)
    Q_PROPERTY(QString symbol MEMBER symbol)

public:
    QString id; // "custom" for a folder the user picked
    DestKind kind = DestKind::custom;
    QString title;
    QString subKey; // text key of the subtitle
    QString path;
    QString symbol; // symbol name of its icon

    // Cloud libraries and network volumes get a .zip unless the user says otherwise.
    bool zipDefault() const { return kind == DestKind::cloud || kind == DestKind::network; }

    bool operator==(const Dest&) const = default;
};
