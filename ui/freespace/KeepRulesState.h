#pragma once
#include "ui/shell/ModelStateReader.h"

#include <QtQml/qqmlregistration.h>

// The keep rules bar of the review window: the unread, flagged and recent rules with the number
// each keeps, the days of the recent rule and its stepper, and the messages kept by the user. A
// rule goes off only after the user confirms; going on, or changing the days, never asks.
class KeepRulesState : public ModelStateReader {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool unreadOn READ unreadOn NOTIFY stateChanged)
    Q_PROPERTY(bool flaggedOn READ flaggedOn NOTIFY stateChanged)
    Q_PROPERTY(bool recentOn READ recentOn NOTIFY stateChanged)
    Q_PROPERTY(QString unreadLabel READ unreadLabel NOTIFY stateChanged)
    Q_PROPERTY(QString flaggedLabel READ flaggedLabel NOTIFY stateChanged)
    Q_PROPERTY(QString recentLabel READ recentLabel NOTIFY stateChanged)
    Q_PROPERTY(int days READ days NOTIFY stateChanged)
    Q_PROPERTY(bool stepperShown READ stepperShown NOTIFY stateChanged)
    Q_PROPERTY(bool keptByYouShown READ keptByYouShown NOTIFY stateChanged)
    Q_PROPERTY(QString keptByYouText READ keptByYouText NOTIFY stateChanged)
public:
    static constexpr int minDays = 5;
    static constexpr int maxDays = 365;
    static constexpr int dayStep = 5;
    static constexpr int recentDefault = 30;

    using ModelStateReader::ModelStateReader;

    bool unreadOn() const;
    bool flaggedOn() const;
    bool recentOn() const;
    QString unreadLabel() const;
    QString flaggedLabel() const;
    QString recentLabel() const;
    int days() const;
    bool stepperShown() const;
    bool keptByYouShown() const;
    QString keptByYouText() const;

    // A click on a rule's box: on at once; off once the user confirms.
    Q_INVOKABLE void toggleUnread();
    Q_INVOKABLE void toggleFlagged();
    Q_INVOKABLE void toggleRecent();
    // The stepper: `days` kept within 5 to 365.
    Q_INVOKABLE void setDays(int days);
    Q_INVOKABLE void stepDays(int steps) { setDays(days() + steps * dayStep); }
    // "Reset" beside the user's keeps: they are emptied, the facets stay.
    Q_INVOKABLE void resetKept();

protected:
    QList<QMetaObject::Connection> follow(Model& model) override;

private:
    using Change = void (*)(Cleanup::Filters&);
    void toggle(bool on, const QString& whatKey, Change turnOn, Change turnOff);
    QString counted(const QString& title, bool on, int n) const;
};
