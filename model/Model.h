#pragma once
#include "engine/AutomationAccess.h"
#include "engine/Engine.h"
#include "engine/Sched.h"
#include "export/Dest.h"
#include "export/ExportInfo.h"
#include "export/ExportOrphan.h"
#include "export/ExportState.h"
#include "export/PausedExport.h"
#include "foundation/ApplyResult.h"
#include "foundation/Attn.h"
#include "foundation/Box.h"
#include "foundation/Config.h"
#include "foundation/History.h"
#include "foundation/PreviewRow.h"
#include "foundation/ScanItems.h"
#include "foundation/SimResult.h"
#include "foundation/Texts.h"
#include "foundation/UpdateInfo.h"
#include "foundation/YearCounts.h"
#include "freespace/CleanupModel.h"
#include "model/AutomationFlow.h"
#include "model/ChoiceCache.h"
#include "model/ExportEstimate.h"
#include "model/ExportResult.h"
#include "model/ExportRunFlow.h"
#include "model/HealthFlow.h"
#include "model/HistoryFlow.h"
#include "model/KnownExports.h"
#include "model/LabelPlan.h"
#include "model/LabelingFlow.h"
#include "model/LabelingStatus.h"
#include "model/MaintenanceFlow.h"
#include "model/NavTypes.h"
#include "model/Observable.h"
#include "model/ScanFlow.h"
#include "model/SpaceNote.h"
#include "model/Timers.h"
#include "model/TrialAnswers.h"

#include <QDateTime>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class ExportWatch;
class OutlookWatch;
class SleepWatch;

// The one application model: every piece of state the screens show, and the operations that
// change it. Main thread only. Screens bind the published properties; every assignment of one
// emits `changed()`, and its own signal when the value changed. Plain members never signal.
class Model : public QObject {
    Q_OBJECT

public:
    using StatusInfo = LabelingStatus;

    using OptionalText = std::optional<QString>;
    using OptionalNumber = std::optional<double>;
    using TextSet = QSet<QString>;
    using TextMap = QMap<QString, QString>;
    using YearData = QMap<QString, YearCounts>;
    using ProgressByRoot = QMap<QString, double>;
    using StateByRoot = QMap<QString, ExportState>;
    using Previews = QMap<QString, QList<PreviewRow>>;
    using AccountsByRoot = QMap<QString, QStringList>;

    explicit Model(QObject* parent = nullptr);
    ~Model() override;

    // ---- Run flows and the current screen ----

    // The free-space controller, owned for the model's whole life.
    Q_PROPERTY(CleanupModel* cleanup READ cleanup CONSTANT)
    CleanupModel* cleanup() const { return cleanup_; }
    // Status and diagnosis.
    Q_PROPERTY(HealthFlow* health READ health CONSTANT)
    HealthFlow* health() const { return health_; }
    // The exports the program knows.
    Q_PROPERTY(KnownExports* exports READ exports CONSTANT)
    KnownExports* exports() const { return exports_; }
    // The export run, from the choice to the finished export.
    Q_PROPERTY(ExportRunFlow* exportRun READ exportRun CONSTANT)
    ExportRunFlow* exportRun() const { return exportRun_; }
    // Automatic labeling and label management.
    Q_PROPERTY(AutomationFlow* automation READ automation CONSTANT)
    AutomationFlow* automation() const { return automation_; }
    // The scan, its account choice and the folder lists it leaves.
    Q_PROPERTY(ScanFlow* scan READ scan CONSTANT)
    ScanFlow* scan() const { return scan_; }
    // The label plan and its choice, previews, trial runs and applying labels.
    Q_PROPERTY(LabelingFlow* labeling READ labeling CONSTANT)
    LabelingFlow* labeling() const { return labeling_; }
    // The history CSV.
    Q_PROPERTY(HistoryFlow* history READ history CONSTANT)
    HistoryFlow* history() const { return history_; }
    // Reset and uninstall.
    Q_PROPERTY(MaintenanceFlow* maintenance READ maintenance CONSTANT)
    MaintenanceFlow* maintenance() const { return maintenance_; }

private:
    CleanupModel* cleanup_;
    HealthFlow* health_;
    KnownExports* exports_;
    ExportRunFlow* exportRun_;
    AutomationFlow* automation_;
    ScanFlow* scan_;
    LabelingFlow* labeling_;
    HistoryFlow* history_;
    MaintenanceFlow* maintenance_;

public:
    DOVANE_PROPERTY(bool, restoring, setRestoring, false)
    // Every assignment, also of the same value, runs the step observer.
    DOVANE_PROPERTY_OWN_SETTER(Step, step, setStep, Step::home)

    // ---- Progress, notices and errors ----
    DOVANE_PROPERTY(OptionalNumber, progress, setProgress, std::nullopt) // none: unknown
    DOVANE_PROPERTY(QString, progressLabel, setProgressLabel, {})
    DOVANE_PROPERTY(QString, phaseText, setPhaseText, {})

    DOVANE_PROPERTY(OptionalText, message, setMessage, std::nullopt)
    DOVANE_PROPERTY(OptionalText, errorText, setErrorText, std::nullopt)

    // ---- Paused export, working-step jobs ----
    DOVANE_PROPERTY(HomePage, homePage, setHomePage, HomePage::main)

    // ---- Navigation and window shell ----
    DOVANE_PROPERTY(NavTab, tab, setTab, NavTab::scan)

    // ---- About and history tabs, export page ----
    DOVANE_PROPERTY(AboutSection, aboutSection, setAboutSection, AboutSection::dovane)
    DOVANE_PROPERTY(bool, histShowPaths, setHistShowPaths, false)

    // Stored under "scanOptions" on every assignment.
    DOVANE_PROPERTY_OWN_SETTER(bool, showYearOptions, setShowYearOptions, false)

    // ---- Working mode and toast ----
    // Stored under "mode" on every assignment.
    DOVANE_PROPERTY_OWN_SETTER(AppMode, mode, setMode, AppMode::standard)
    DOVANE_PROPERTY(bool, modeUnlocked, setModeUnlocked, false)
    DOVANE_PROPERTY(OptionalText, toast, setToast, std::nullopt)
    DOVANE_PROPERTY(double, titlebarInset, setTitlebarInset, 32)

    // ---- History and pro panels ----
    DOVANE_PROPERTY(int, histFilter, setHistFilter, 0)
    DOVANE_PROPERTY(QString, proHistId, setProHistId, {})
    DOVANE_PROPERTY(QString, proExportRoot, setProExportRoot, {})

    // ---- Derived values; each announced when one of its inputs changed ----
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY isBusyChanged)
    Q_PROPERTY(bool workingCancelable READ workingCancelable NOTIFY workingChanged)
    Q_PROPERTY(NavTab activeTab READ activeTab NOTIFY activeTabChanged)
    Q_PROPERTY(QString workingTitle READ workingTitle NOTIFY workingChanged)
    Q_PROPERTY(QString workingNote READ workingNote NOTIFY workingChanged)

public:
    // ---- Step machine, tabs and modes ----
    bool isBusy() const;
    // A job of the model's own (a run step, or free space working), leaving out its mark of an
    // open restore: a stopped restore may go on while only that mark is set, since it stays set
    // until the restore is closed.
    bool busyBesidesRestore() const;
    bool cleanupBlocks(); // true, with errorText set, while free space works
    // The user dismissed the error's banner.
    Q_INVOKABLE void dismissError();
    // Reads the stored settings again, in the model and in every flow that keeps one, after they
    // changed under it (a reset): each screen shows them at once.
    void readSettings();
    bool workingCancelable() const;
    NavTab activeTab() const;
    Q_INVOKABLE void goTab(NavTab tab);
    Q_INVOKABLE void activateMode(AppMode mode);

    // ---- Toasts ----
    Q_INVOKABLE void showToast(const QString& text);

    // ---- Failure texts ----
    QString fail(const QString& key, const QString& code, const QString& detail = {});
    QString unexpected(const QString& output);
    QString notRunning(); // the mail client could not be started (DV-102), noted
    QString codeText(const QString& key, const QString& code, const QString& detail = {}) const;
    QString warnText(const HistoryEvent& event) const;
    std::optional<QString> engineError(const QString& output);
    // The failure text of any answer that is neither "OK..." nor "CANCELLED": its refusal, or
    // the unexpected-reply text (an empty or cut-off answer of a crashed engine included).
    std::optional<QString> engineFailure(const QString& output);

    // ---- Text helpers ----
    Q_INVOKABLE QString t(const QString& key) const;
    QString t(const QString& key, const TextArgs& args) const;
    Q_INVOKABLE QString num(qint64 n) const;
    Q_INVOKABLE QString countText(qint64 n) const;
    std::optional<QDateTime> stampDate(const QString& stamp) const;
    Q_INVOKABLE QString shortDate(const QString& stamp) const;
    Q_INVOKABLE QString ageText(const QString& stamp) const;
    Q_INVOKABLE QString whenText(const QString& stamp) const;
    Q_INVOKABLE QString doneBadge(const QString& key, const QString& stamp,
                                  bool check = true) const;
    Q_INVOKABLE QString accLabel(const QString& account) const;
    // Accounts joined with ", " (as records keep them), each named as accLabel names it.
    Q_INVOKABLE QString accLabels(const QString& accounts) const;
    // A place the engine reports ("account/folder", "account · folder" or a folder's path) with
    // its leading account named as accLabel names it.
    Q_INVOKABLE QString placeLabel(const QString& place) const;
    QStringList unique(const QStringList& list) const;
    QString workingTitle() const;
    QString workingNote() const;
    Q_INVOKABLE QString histKindTitle(int kind) const;
    Q_INVOKABLE QString prettyPath(const QString& path) const;

    // ---- Progress polling ----
    void startPolling();
    void stopPolling();
    void pollProgress();
    bool polling() const { return poll_ != nullptr; }

    // ---- Size estimate and space note ----
    // The text of a refused export, its code noted in the code log.
    QString withCode(const QString& text, const QString& code) const; // text + " (code: X)"

    // ---- Start-up, health checks, attention list and orphaned staging copies ----
    // The rest of the construction, in order, after the initial values: support folders,
    // orphaned engine, status, paused-export recovery, orphan search, health, watchers. The
    // creator calls it once, right after constructing the model. It returns at once: the
    // orphaned engine is stopped off the main thread and the steps after it run when that is
    // done, then `startedUp` is true.
    void startUp();
    bool startedUp() const { return startedUp_; }

    // Stops the running engine; its run then answers "CANCELLED". The Stop buttons cancel work
    // through it.
    Q_INVOKABLE void cancelRun();
    // Quitting: stops the running engine, asks every blocking one to end, and stops the removal
    // run, purge or restore under way before its next batch.
    void cancelAll();
    // Once the window shows: blocking engines are frozen while the computer sleeps.
    void guardSleep();

    // ---- The archive window ----
    // What the screens and the export operations ask of the archive window, set by the program
    // once its windows exist; unset, the requests do nothing.
    struct ArchiveDoor {
        std::function<void(const std::optional<QString>& root)> show;
        std::function<void(const QString& root)> closeIfShowing;
        // Before a restore: the window closes and the main window comes forward.
        std::function<void()> present;
        // An index of an export is being built.
        std::function<bool()> indexing;
    };
    void setArchiveDoor(ArchiveDoor door) { archiveDoor_ = std::move(door); }
    // Opens the archive window on the export folder `root`; "" opens it on the export shown
    // there before, else on the newest.
    Q_INVOKABLE void openArchive(const QString& root) const;
    // Before the export folder `root` is moved or deleted: afterwards no window shows it and no
    // index build reads it.
    void closeArchiveIfShowing(const QString& root) const;
    // The archive window builds an export's index.
    bool archiveIndexing() const;

signals:
    void changed();
    void isBusyChanged();
    void activeTabChanged();
    void workingChanged(); // the working step's title, note or cancel button

private:
    friend class Flow; // the flows run the model's one engine

    void deriveSignals();
    void readOwnSettings();
    // Lets the one restore controller ask whether the model is busy and mark it while a restore
    // is open; the model created last is the one asked.
    void linkRestore();
    void stepChanged(Step step);               // notifications of the new step
    void yearsStepChanged(Step old, Step now); // year counts follow the export choice
    void continueStartUp();

    Engine engine_;                       // the one asynchronous engine runner
    std::unique_ptr<Ticker> poll_;        // the progress poll
    QUuid toastId_ = QUuid::createUuid(); // the toast on screen
    bool startedUp_ = false;
    ArchiveDoor archiveDoor_;
};
