#pragma once
#include <QList>
#include <QString>
#include <QUuid>

// One folder line of a dry run; every construction makes a new id.
struct SimLine {
    SimLine(QString label, QString text) : label(std::move(label)), text(std::move(text)) {}

    QUuid id = QUuid::createUuid();
    QString label;
    QString text;
};

// The outcome of a dry run of the automatic labeling.
struct SimResult {
    QString key; // the selection it was made for
    qint64 add = 0;
    qint64 had = 0;
    qint64 folders = 0;
    QList<SimLine> lines;
};
