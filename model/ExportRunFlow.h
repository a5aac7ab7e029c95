#pragma once
#include "export/Dest.h"
#include "export/PausedExport.h"
#include "foundation/ScanItems.h"
#include "foundation/Texts.h"
#include "foundation/YearCounts.h"
#include "model/ExportEstimate.h"
#include "model/ExportResult.h"
#include "model/Flow.h"
#include "model/Observable.h"
#include "model/SpaceNote.h"

#include <QDateTime>
#include <QMap>
#include <QSet>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class OutlookWatch;
class SleepWatch;

// An export from the user's choice to a verified export folder: the choice and its year counts,
// the size estimate, the destination, the engine run with its guards, finishing, and pausing and
// resuming.
class ExportRunFlow : public Flow {
    Q_OBJECT
public:
    using TextSet = QSet<QString>;
    using YearData = QMap<QString, YearCounts>;
    using DestWarning = std::pair<QString, bool>; // the warning text, whether it needs an ack
    using SyncMap = QMap<QString, bool>;          // by folder: whether it syncs to iCloud Drive

    explicit ExportRunFlow(Model& model);
    ~ExportRunFlow() override;

    // ---- Export choice and year counts ----
    DOVANE_PROPERTY(QList<ExportItem>, exportItems, setExportItems, {})
    DOVANE_PROPERTY(QString, activeExportAcc, setActiveExportAcc, {})
    DOVANE_PROPERTY(int, exportMode, setExportMode, 0)   // 1: by label; anything else by folder
    DOVANE_PROPERTY(int, exportFrom, setExportFrom, 0)   // 0: no lower bound
    DOVANE_PROPERTY(int, exportTo, setExportTo, 0)       // 0: no upper bound
    DOVANE_PROPERTY(YearData, yearData, setYearData, {}) // by export item id
    DOVANE_PROPERTY(bool, yearsReading, setYearsReading, false)
    DOVANE_PROPERTY(bool, yearsFailed, setYearsFailed, false)
    DOVANE_PROPERTY(QList<CatItem>, catItems, setCatItems, {})
    DOVANE_PROPERTY(bool, catsLoading, setCatsLoading, false)
public:
    Q_INVOKABLE void startExport();
    Q_INVOKABLE void setAllExport(bool on, const QString& acc);
    Q_INVOKABLE QStringList exportAccounts() const;
    Q_INVOKABLE int exportSelectedIn(const QString& acc) const;
    bool exportRangeIsAll() const;
    QString exportRangeText() const; // "from:to", 0 for an open side
    bool inExportRange(int year) const;
    std::optional<qint64> exportShown(const ExportItem& item) const; // none: not known yet
    bool exportRangeUnknown() const;
    QList<int> exportYearChoices() const; // newest first
    Q_INVOKABLE void startYearCounts(bool refresh = false);
    Q_INVOKABLE void cancelYearCounts();
    void mergeYearsOutput();
    Q_INVOKABLE void loadCategories();
    void categoriesLoaded(const QString& answer);
    TextSet dovaneCategoryNames() const;
    QList<CatItem> selectedCategories() const;
    QByteArray exportListText() const; // export.tsv for the current choice
    bool writeExportList();

    // ---- Size estimate and space note ----
    DOVANE_PROPERTY(bool, estimating, setEstimating, false)
    DOVANE_PROPERTY(std::optional<ExportEstimate>, exportEstimate, setExportEstimate, std::nullopt)
    DOVANE_PROPERTY(std::optional<DestSpace>, destSpace, setDestSpace, std::nullopt)
public:
    Q_INVOKABLE void checkExportSpace();
    void estimateAnswered(const QString& answer);
    // Reads the chosen destination's volume facts off the main thread into destSpace.
    void readDestSpace();
    bool destSpaceKnown() const; // destSpace is of the chosen destination
    // Of the chosen destination; none while its volume is being read. The temporary copy's free
    // space is read anew each time.
    std::optional<SpaceNote> spaceNote() const;
    bool spaceBlocks() const; // also while the note is not known yet
    // The text of a refused export, its code noted in the code log.
    QString failP(const QString& key, const QString& code, const TextArgs& args);

    // ---- Destinations ----
    DOVANE_PROPERTY(QList<Dest>, dests, setDests, {})
    DOVANE_PROPERTY(QString, destId, setDestId, {})
    DOVANE_PROPERTY(std::optional<Dest>, customDest, setCustomDest, std::nullopt)
    DOVANE_PROPERTY(bool, useZip, setUseZip, false)
    DOVANE_PROPERTY(bool, iCloudAck, setICloudAck, false)
    DOVANE_PROPERTY(QString, exportLabel, setExportLabel, {})
    // The places' folders looked at off the main thread (a share may hang): whether each syncs
    // to iCloud Drive, and whether a look is still under way.
    DOVANE_PROPERTY(SyncMap, destSyncs, setDestSyncs, {})
    DOVANE_PROPERTY(bool, destsProbing, setDestsProbing, false)
public:
    QList<Dest> destCandidates() const; // detected now, then the custom folder
    // Opens the destination step: the places offered, the last place from the settings (read
    // once here), and a look at their folders off the main thread.
    Q_INVOKABLE void goExportWhere();
    std::optional<Dest> selectedDest() const;
    Q_INVOKABLE void selectDest(const Dest& d);
    Q_INVOKABLE void syncZipDefault();
    Q_INVOKABLE void chooseCustomDest();
    std::optional<Dest> lastDest() const;
    bool lastDestAvailable() const;
    std::optional<DestWarning> destWarning(const Dest& d) const;
    // Whether the place's folder syncs to iCloud Drive; none while it is being looked at.
    std::optional<bool> syncsToICloud(const Dest& d) const;
    bool ackBlocks() const; // also while the chosen folder is being looked at
    Dest destFor(const PausedExport& paused) const;

    // ---- Running an export, its guards and finishing it ----
    DOVANE_PROPERTY(ExportResult, exportResult, setExportResult, {})
    DOVANE_PROPERTY(bool, starting, setStarting, false) // the destination is being tried
public:
    // Starts a new export from the current choice, once the destination passed its write test
    // off the main thread.
    Q_INVOKABLE void runExport();
    // Starts the engine for `run`; `resumed` for a paused export carried on.
    void launchExport(const PausedExport& run, const Dest& dest, bool resumed);
    // The completion of launchExport: reads the engine's answer for the run as launched.
    void exportAnswered(const QString& output, const PausedExport& run, const Dest& dest,
                        bool resumed);
    // The rest of the completion, once the staged messages of the run are counted.
    void readExportAnswer(const QString& output, const PausedExport& run, const Dest& dest,
                          bool resumed, int staged);
    void sleepBegan();
    void wokeUp();
    void outlookQuitDuringExport();
    void guardDisk(); // every tick of the progress poll
    // Check 1, summary files, archive, copy and check 2 off the main thread for the run's
    // record; the outcome is recorded, or the export pauses to resume the copy.
    void finalizeExport(const PausedExport& record, const Dest& dest, int abortCode);
    // Records a finished export; false when its history line could not be written (logged).
    bool recordExport(const ExportResult& result, const QString& destTitle,
                      const FinishState& once);
    // The accounts of the export items chosen, in their order, each once.
    QStringList selectedAccounts() const;

    // ---- Paused exports: recovery, resume, finish now, give up ----
    DOVANE_PROPERTY(std::optional<PausedExport>, paused, setPaused, std::nullopt)
    DOVANE_PROPERTY(bool, resuming, setResuming, false)
public:
    // A record left with a phase becomes a paused export, after its temporary copy was counted
    // off the main thread; `then` runs once the paused export is known.
    void recoverPausedExport(std::function<void()> then = {});
    void pausedAtStart(PausedExport record, qsizetype files);
    void keepPaused(const PausedExport& run, const QString& reason, int staged);
    // The user quits the program: the export under way records it, so that it is paused for
    // that reason when the program starts again.
    void noteQuit();
    void discardRun(const PausedExport& run); // forgetRun, then back to the export choice
    // Removes the run's staging root and quarantine off the main thread and clears the pause.
    void forgetRun(const PausedExport& run);
    Q_INVOKABLE void clearPaused();
    Q_INVOKABLE void resumeExport();
    Q_INVOKABLE void finishPausedExport();
    Q_INVOKABLE void discardPausedExport(); // after the user confirmed
    // Reconciles the staging folder of `p` off the main thread, logs it under `label`, then runs
    // `action` on the main thread with the number of ".eml" files staged by then. Dropped when
    // the pause was given up or finished meanwhile, and refused when a side file of the staging
    // folder cannot be read.
    void reconcileThen(const PausedExport& p, const QString& label,
                       std::function<void(int staged)> action);

private:
    // The rest of runExport, for the place that passed its write test.
    void launchChosen(const Dest& dest, const QList<ExportItem>& items, bool byCat);
    // Stops a continuation of the pause at `root` whose side file `file` cannot be read, with
    // the error that names it and the way out.
    void refuseUnreadable(const QString& root, const QString& file);
    // Looks off the main thread at `paths` and, when given, whether the last custom folder
    // `lastCustom` is still there; what it finds is merged on this visit of the step.
    void probeDests(const QStringList& paths, const QString& lastCustom = {});
    void lookAtChosenDest(); // the chosen place's folder, unless it is known or looked at
    std::optional<Dest> lastDestIn(const QList<Dest>& list) const;

    int yearsRun_ = 0;               // the number of the current year count
    int spaceRead_ = 0;              // the number of the latest read of destSpace
    QString lastDestId_;             // the setting "exportDestId", read on each visit
    QString lastDestPath_;           // the setting "exportDestPath", likewise
    QString lastDestTitle_;          // the setting "exportDestTitle", likewise
    int destVisit_ = 0;              // the number of the destination step's current visit
    int probesLeft_ = 0;             // looks at folders of this visit not answered yet
    QSet<QString> probing_;          // the folders being looked at on this visit
    QStringList exportedFids_;       // the folders of the export under way
    QDateTime lastDiskCheck_;        // invalid: the distant past
    bool diskStop_ = false;          // the engine was stopped for low disk space
    bool outlookClosedStop_ = false; // the engine was stopped as the user quit the client
    bool finishingPaused_ = false;   // a paused export's finishing reconciles its staging
    // The user quit; shared with finishing, whose notes must keep it.
    std::shared_ptr<std::atomic_bool> quitting_ = std::make_shared<std::atomic_bool>(false);
    std::shared_ptr<OutlookWatch> outlookWatch_; // held only while an export runs
    std::shared_ptr<SleepWatch> sleepWatch_;     // held only while an export runs
};
