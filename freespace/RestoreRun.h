#pragma once
#include "foundation/Observable.h"
#include "freespace/Restore.h"
#include "freespace/RestoreActivity.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The one restore of removed messages the program runs at a time: its passes over the rows left,
// each stoppable after the current batch and continued later, the totals over all passes, and
// after each pass a history line and a restore report line. Main thread only; the passes run off
// it and only post back.
class RestoreRun : public QObject {
    Q_OBJECT

public:
    enum class Phase { idle, running, finished };
    Q_ENUM(Phase)

    // What the restore needs of the application, set by it once; unset, there is no model.
    struct App {
        // Whether the model runs a job of its own; the model's flag for this restore does not
        // count, or a stopped restore could never go on.
        std::function<bool()> busy;
        std::function<void(bool)> setRestoring;
        // Closes the archive window and brings the main window forward.
        std::function<void()> present;
    };

    static RestoreRun& shared();
    explicit RestoreRun(QObject* parent = nullptr);
    ~RestoreRun() override;

    void setApp(App app);

    // Restores `rows` (all of the export `root`); `noMeta` messages of the choice could not be
    // restored for want of metadata. False, changing nothing, unless idle with the model not
    // busy and with rows or such messages.
    bool start(const QString& root, const QList<Cleanup::LedgerRow>& rows, int noMeta = 0,
               std::function<void()> afterwards = {});
    // The pass under way ends after its current batch.
    Q_INVOKABLE void stop();
    // After a pass that left rows (stopped, or ended by what it could not do): the next pass over
    // the rows left, counting on from where it stopped.
    Q_INVOKABLE void continueRun();
    // Back to idle, unless a pass runs; the result texts stay until the next start.
    Q_INVOKABLE void close();

    // The text of the progress's phase.
    static QString phaseName(const Cleanup::RestoreProgress& progress);

signals:
    void changed();

private:
    using OptionalProgress = std::optional<Cleanup::RestoreProgress>;
    struct PassEnd;

    DOVANE_PROPERTY(Phase, phase, setPhase, Phase::idle)
    DOVANE_PROPERTY(OptionalProgress, progress, setProgress, std::nullopt)
    DOVANE_PROPERTY(bool, stopping, setStopping, false)
    DOVANE_PROPERTY(QString, resultText, setResultText, {})
    DOVANE_PROPERTY(bool, stopped, setStopped, false)
    DOVANE_PROPERTY(int, leftCount, setLeftCount, 0)
    DOVANE_PROPERTY(bool, hadProblems, setHadProblems, false)

private:
    bool modelBusy() const;
    void begin();
    void endPass(const PassEnd& end);
    void finishPage();
    // What kept the last pass from its rows, and what the restore could not do or record.
    QString troubleText() const;

    App app_;
    QString root_;
    QList<Cleanup::LedgerRow> pending_;
    int grand_ = 0;
    int base_ = 0;
    int noMeta_ = 0;
    Cleanup::RestoreOutcome acc_;
    int newFolders_ = 0;
    int accountsGone_ = 0;
    Cleanup::Blocked halt_ = Cleanup::Blocked::none; // why the last pass did nothing
    bool unanswered_ = false; // the last pass ended without the mail client's answer
    std::function<void()> after_;
    RestoreActivity::Flag flag_ = std::make_shared<RestoreActivity::StopFlag>();
};
