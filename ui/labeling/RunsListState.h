#pragma once
#include "ui/shell/ModelStateReader.h"

#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The latest labeling runs of one folder of one account, newest first, each as its shown line;
// read again from the run records once after the folder, the limit or the labeling status
// changed, however often the lines are asked for.
class RunsListState : public ModelStateReader {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString fid READ fid WRITE setFid NOTIFY stateChanged)
    Q_PROPERTY(QString acc READ acc WRITE setAcc NOTIFY stateChanged)
    Q_PROPERTY(int limit READ limit WRITE setLimit NOTIFY stateChanged)
    Q_PROPERTY(QStringList lines READ lines NOTIFY stateChanged)
public:
    explicit RunsListState(QObject* parent = nullptr);

    QString fid() const { return fid_; }
    void setFid(const QString& fid);
    QString acc() const { return acc_; }
    void setAcc(const QString& acc);
    int limit() const { return limit_; }
    void setLimit(int limit); // below 0 counts as 0
    QStringList lines() const;

protected:
    QList<QMetaObject::Connection> follow(Model& model) override;

private:
    QString fid_;
    QString acc_;
    int limit_ = 3;
    mutable std::optional<QStringList> lines_; // none: to be read
};
