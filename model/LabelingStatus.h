#pragma once
#include "engine/Sched.h"

#include <QObject>
#include <QString>

// The labeling status snapshot; the model knows it as Model::StatusInfo.
struct LabelingStatus {
    Q_GADGET
    Q_PROPERTY(QString firstRun MEMBER firstRun)
    Q_PROPERTY(QString lastScan MEMBER lastScan)
    Q_PROPERTY(QString lastAuto MEMBER lastAuto)
    Q_PROPERTY(QString skipReason MEMBER skipReason)
    Q_PROPERTY(int categories MEMBER categories)
    Q_PROPERTY(int pending MEMBER pending)
    Q_PROPERTY(Sched sched MEMBER sched)
    Q_PROPERTY(bool stale MEMBER stale)

public:
    QString firstRun;
    QString lastScan;
    QString lastAuto;
    QString skipReason; // refusal word of the last scheduled run
    int categories = 0; // rows of config.tsv
    int pending = 0;    // of them pending
    Sched sched = Sched::off;
    bool stale = false; // the installed agent starts another executable

    bool operator==(const LabelingStatus&) const = default;
};
