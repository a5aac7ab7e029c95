#pragma once
#include "engine/AutomationAccess.h"
#include "export/ExportInfo.h"
#include "foundation/Attn.h"
#include "foundation/CheckItem.h"
#include "foundation/Config.h"
#include "foundation/History.h"
#include "foundation/UpdateInfo.h"
#include "model/Flow.h"
#include "model/LabelingStatus.h"
#include "model/Observable.h"

#include <QMetaObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct AttnOps;
class Ticker;
namespace DiagnosisReport {
struct Facts;
}

// Status and diagnosis: the labeling status with the records it is read from, the attention
// list of the home page, the health of what the program depends on, the update notice, and the
// diagnostics report with its delivery.
class HealthFlow : public Flow {
    Q_OBJECT
public:
    using OptionalText = std::optional<QString>;

    explicit HealthFlow(Model& model);
    ~HealthFlow() override;

    // Reads the postponed update and the debug mode again from the settings.
    void readSettings();

    // ---- Status refresh and reload on change ----
    DOVANE_PROPERTY(LabelingStatus, status, setStatus, {})
    DOVANE_PROPERTY(QList<ConfigRow>, configRows, setConfigRows, {})
    // The events of history.tsv the status is built from (History::essentials), oldest first.
    DOVANE_PROPERTY(QList<HistoryEvent>, events, setEvents, {})
public:
    // Reads the settings and config.tsv at once; history.tsv, the launch agent's state and the
    // added export folders follow from background threads.
    Q_INVOKABLE void refreshStatus();
    bool statusRefreshing() const; // a refresh's background part has not been taken in yet
    bool eventsReading() const;    // the latest refresh's events have not been taken in yet
    // Runs `then` on the main thread once the latest refresh's events, last and earlier exports
    // are taken in; at once when none is being read.
    void whenEventsRead(std::function<void()> then);
    void reloadIfChangedOnDisk(); // the 15-second tick and the application's activation
    static QString diskStampNow();
    // Reloads on the 15-second tick and whenever the application becomes active.
    void watchDisk();
    void notifyStale();

    // ---- Attention list ----
    DOVANE_PROPERTY(QList<Attn>, attention, setAttention, {})
public:
    Q_INVOKABLE void buildAttention(); // with the operations of attnOps()
    void buildAttention(const AttnOps& ops);

    // ---- Health checks and the update notice ----
    DOVANE_PROPERTY(bool, outlookOpen, setOutlookOpen, false)
    DOVANE_PROPERTY(AutomationAccess, automation, setAutomation, AutomationAccess::unknown)
    DOVANE_PROPERTY(std::optional<UpdateInfo>, update, setUpdate, std::nullopt)
    DOVANE_PROPERTY(QString, updateLaterFor, setUpdateLaterFor, {})
    // An update whose version was not postponed.
    Q_PROPERTY(bool showUpdateStrip READ showUpdateStrip NOTIFY showUpdateStripChanged)
public:
    Q_INVOKABLE void refreshHealth();
    // The about tab's access row (id "access"): the automation permission, or a refusal for
    // its lack by the last scheduled run. Follows `automation` and `status`.
    QList<CheckItem> checks() const;
    void refreshUpdateInfo();
    void notifyUpdate();
    bool showUpdateStrip() const;
    Q_INVOKABLE bool updateLater();  // false when the postponed version could not be stored
    Q_INVOKABLE void openNotes();    // the release notes, else the product's site
    Q_INVOKABLE void openDownload(); // the download address, else the product's site
    // The user guide installed with the program, else its page on the product's site.
    Q_INVOKABLE void openGuide();

    // ---- Diagnostics report, log export and support mail ----
    DOVANE_PROPERTY(QString, diagText, setDiagText, {})
    DOVANE_PROPERTY(bool, diagBusy, setDiagBusy, false)
    DOVANE_PROPERTY(bool, diagCopied, setDiagCopied, false)
    DOVANE_PROPERTY(bool, debugOn, setDebugOn, false)
    DOVANE_PROPERTY(OptionalText, logsNote, setLogsNote, std::nullopt)
    DOVANE_PROPERTY(OptionalText, diagMailNote, setDiagMailNote, std::nullopt)
public:
    DiagnosisReport::Facts diagnosisFacts() const; // what the report says of the model
    Q_INVOKABLE void generateDiagnosis();          // the report is built off the main thread
    Q_INVOKABLE void copyDiagnosis();
    Q_INVOKABLE void setDebug(bool on); // switches debug mode first, then shows it
    Q_INVOKABLE void exportLogs();
    Q_INVOKABLE void sendDiagnosisToSupport();

signals:
    void showUpdateStripChanged();

private:
    void readEvents(int run, const ExportInfo& recorded);
    void readAdded(int run, const QList<ExportInfo>& earlier, const QString& lastRoot);
    void readAgent(int run);
    void partDone(int run);

    std::unique_ptr<Ticker> diskTimer_;  // the 15-second reload
    QMetaObject::Connection diskActive_; // the application-activation observer
    QString diskStamp_;                  // of the last status refresh
    int statusRun_ = 0;                  // the number of the latest refresh
    int statusDone_ = 0;                 // the number of the last refresh taken in whole
    int statusPartsLeft_ = 0;            // background parts of the latest refresh not taken in
    int eventsRead_ = 0;                 // the number of the last refresh whose events are in
    std::vector<std::function<void()>> eventWaiters_;
    bool migratedScheduler_ = false;
};
