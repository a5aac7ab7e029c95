#pragma once
#include <QString>
#include <QUuid>

// One message of a folder preview; every construction makes a new id.
struct PreviewRow {
    PreviewRow(QString subject, QString sender, QString when)
        : subject(std::move(subject)), sender(std::move(sender)), when(std::move(when)) {}

    QUuid id = QUuid::createUuid();
    QString subject;
    QString sender;
    QString when;
};
