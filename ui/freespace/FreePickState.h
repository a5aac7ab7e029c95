#pragma once
#include "ui/shell/ModelStateReader.h"

#include <QtQml/qqmlregistration.h>

// The pick stage of the free-up flow: the keep note, the older exports' warning, and which of
// the check row, the check 2 block, the wait for the mail client and the ready line shows, with
// their texts. Made with the pick column: its appearance starts check 1, and while it lives a new
// scan's accounts narrow the summary without a check, and export folders that came or went, or
// whose records of removed messages changed, are checked again.
class FreePickState : public ModelStateReader {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString keepNote READ keepNote NOTIFY stateChanged)
    Q_PROPERTY(bool optIns READ optIns NOTIFY stateChanged)
    Q_PROPERTY(QString legacyLine READ legacyLine NOTIFY stateChanged) // "" when none
    // Why nothing of the exports that cannot be written is offered; "" when none.
    Q_PROPERTY(QString readOnlyLine READ readOnlyLine NOTIFY stateChanged)
    Q_PROPERTY(bool noExports READ noExports NOTIFY stateChanged)
    // Check 1, or a step of the review preparation, runs.
    Q_PROPERTY(bool checking READ checking NOTIFY stateChanged)
    Q_PROPERTY(QString checkLabel READ checkLabel NOTIFY stateChanged)
    Q_PROPERTY(int checkPct READ checkPct NOTIFY stateChanged) // -1: no bar
    Q_PROPERTY(QString checkNote READ checkNote NOTIFY stateChanged)
    // Check 2's block, hidden while `checking`.
    Q_PROPERTY(bool presence READ presence NOTIFY stateChanged)
    Q_PROPERTY(QString presenceLabel READ presenceLabel NOTIFY stateChanged)
    Q_PROPERTY(int presencePct READ presencePct NOTIFY stateChanged)
    Q_PROPERTY(bool waiting READ waiting NOTIFY stateChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY stateChanged)
public:
    using ModelStateReader::ModelStateReader;

    QString keepNote() const;
    bool optIns() const;
    QString legacyLine() const;
    QString readOnlyLine() const;
    bool noExports() const;
    bool checking() const;
    QString checkLabel() const;
    int checkPct() const;
    QString checkNote() const;
    bool presence() const;
    QString presenceLabel() const;
    int presencePct() const;
    bool waiting() const;
    bool ready() const;

    // The pick column came on screen: the known exports are listed again and check 1 starts.
    Q_INVOKABLE void appeared();

protected:
    QList<QMetaObject::Connection> follow(Model& model) override;

private:
    const CleanupModel* cleanup() const { return model() ? model()->cleanup() : nullptr; }
};
