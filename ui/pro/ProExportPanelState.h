#pragma once
#include "ui/exports/ExportList.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The export side panel: the selected export of the export page's list (the one picked in the
// pro mode, else the first) with its lines, facts and the actions that fit its state. The
// actions are the list's own, so the panel offers what the export tab offers.
class ProExportPanelState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ExportList* list READ list WRITE setList NOTIFY listChanged)
    // The selected export's row in the list; -1: none, and the panel is empty.
    Q_PROPERTY(int row READ row NOTIFY stateChanged)
    Q_PROPERTY(QString at READ at NOTIFY stateChanged)
    Q_PROPERTY(QString mainLine READ mainLine NOTIFY stateChanged)
    Q_PROPERTY(QString tone READ tone NOTIFY stateChanged)
    Q_PROPERTY(QString hint READ hint NOTIFY stateChanged)
    Q_PROPERTY(QString messages READ messages NOTIFY stateChanged)
    Q_PROPERTY(QString accounts READ accounts NOTIFY stateChanged)
    Q_PROPERTY(QString location READ location NOTIFY stateChanged)
    // The actions' title keys, in order, and whether the More menu follows them.
    Q_PROPERTY(QStringList actions READ actions NOTIFY stateChanged)
    Q_PROPERTY(bool more READ more NOTIFY stateChanged)
public:
    using QObject::QObject;

    ExportList* list() const { return list_; }
    void setList(ExportList* list);

    int row() const { return row_; }
    QString at() const;
    QString mainLine() const;
    QString tone() const;
    QString hint() const;
    QString messages() const;
    QString accounts() const;
    QString location() const;
    QStringList actions() const;
    bool more() const;

    // A click on a row of the export page in the pro mode.
    Q_INVOKABLE void choose(const QString& root);
    Q_INVOKABLE void run(const QString& key);

signals:
    void listChanged();
    void stateChanged();

private:
    void reselect();
    void followRoot(); // the chosen root of the list's model
    const ExportList::Entry* entry() const;

    QPointer<ExportList> list_;
    QList<QMetaObject::Connection> watch_;
    QMetaObject::Connection rootWatch_;
    int row_ = -1;
};
