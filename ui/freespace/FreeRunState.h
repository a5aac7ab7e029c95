#pragma once
#include "freespace/CleanupOutcome.h"
#include "ui/shell/ModelStateReader.h"

#include <QtQml/qqmlregistration.h>

// The later stages of the free-up flow: the card while the review window is open, the removal
// run's progress with its stop, and the outcome with the purge of what the run moved.
class FreeRunState : public ModelStateReader {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int done READ done NOTIFY stateChanged)
    Q_PROPERTY(int barTo READ barTo NOTIFY stateChanged) // never below 1
    Q_PROPERTY(QString progressText READ progressText NOTIFY stateChanged)
    Q_PROPERTY(QString movedLine READ movedLine NOTIFY stateChanged)
    Q_PROPERTY(bool stopped READ stopped NOTIFY stateChanged)
    // Each "" when not shown.
    Q_PROPERTY(QString failedLine READ failedLine NOTIFY stateChanged)
    Q_PROPERTY(QString unknownLine READ unknownLine NOTIFY stateChanged)
    Q_PROPERTY(QString skippedLine READ skippedLine NOTIFY stateChanged)
    Q_PROPERTY(bool purgeOffered READ purgeOffered NOTIFY stateChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
    Q_PROPERTY(QString busyText READ busyText NOTIFY stateChanged)
public:
    using ModelStateReader::ModelStateReader;

    int done() const;
    int barTo() const;
    QString progressText() const;
    QString movedLine() const;
    bool stopped() const;
    QString failedLine() const;
    QString unknownLine() const;
    QString skippedLine() const;
    bool purgeOffered() const;
    bool busy() const;
    QString busyText() const;

    // The review card: the window in front again, or closed and the flow back at its start.
    Q_INVOKABLE void showWindow();
    Q_INVOKABLE void back();
    // The run ends after the batch under way.
    Q_INVOKABLE void stop();
    // Asks before deleting for good what the run moved; only the yes button starts it. Nothing
    // while a job runs.
    Q_INVOKABLE void purgeNow();
    // "Done": back to the start of the flow.
    Q_INVOKABLE void finish();

protected:
    QList<QMetaObject::Connection> follow(Model& model) override;

private:
    // The outcome shown: the controller's, or the empty one.
    Cleanup::Outcome outcome() const;
};
