#pragma once
#include "model/Observable.h"

// The free-space controller as the application model sees it: whether it works.
class CleanupModel : public QObject {
    Q_OBJECT
    // A preparation, removal run or purge is under way.
    DOVANE_PROPERTY(bool, busy, setBusy, false)
    // A size measurement runs.
    DOVANE_PROPERTY(bool, sizeBusy, setSizeBusy, false)
    Q_PROPERTY(bool working READ working NOTIFY workingChanged)

public:
    explicit CleanupModel(QObject* parent = nullptr);

    bool working() const { return busy() || sizeBusy(); }

signals:
    void changed();
    // Only when `working` really turns on or off.
    void workingChanged();

private:
    void noteWorking();

    bool wasWorking_ = false;
};
