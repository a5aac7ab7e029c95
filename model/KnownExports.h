#pragma once
#include "export/ExportInfo.h"
#include "export/ExportOrphan.h"
#include "export/ExportState.h"
#include "foundation/Box.h"
#include "foundation/History.h"
#include "model/Flow.h"
#include "model/Observable.h"

#include <QDateTime>
#include <QMap>

#include <memory>
#include <optional>

class ExportWatch;

// The exports the program knows: the last one and the earlier ones with their records, light
// and full checks, moving and deleting, and the temporary copies that runs left behind.
class KnownExports : public Flow {
    Q_OBJECT
public:
    using OptionalText = std::optional<QString>;
    using TextMap = QMap<QString, QString>;
    using ProgressByRoot = QMap<QString, double>;
    using StateByRoot = QMap<QString, ExportState>;
    using AccountsByRoot = QMap<QString, QStringList>;

    explicit KnownExports(Model& model);
    ~KnownExports() override;

    // Reads when the last export was last checked again from the settings.
    void readSettings();

    // ---- Export records ----
    DOVANE_PROPERTY(ExportInfo, lastExport, setLastExport, {})
    DOVANE_PROPERTY(QList<ExportInfo>, earlierExports, setEarlierExports, {})
    DOVANE_PROPERTY(QString, exportAcc, setExportAcc, {})
    DOVANE_PROPERTY(AccountsByRoot, exportAccCache, setExportAccCache, {})
public:
    static QList<ExportInfo> earlierExports(const QList<HistoryEvent>& from,
                                            const QString& excluding);
    static QList<ExportInfo> withAdded(const QList<ExportInfo>& list, const QString& latestRoot);
    QList<ExportInfo> allExports() const;
    QStringList accountsOf(const ExportInfo& e) const;
    Q_INVOKABLE QStringList exportedAccounts() const;
    Q_INVOKABLE QString shownExportAcc() const;
    QList<ExportInfo> exportsFor(const QString& acc) const;
    Q_INVOKABLE void addExistingExport();
    // The folder is checked and recorded off the main thread; one addition at a time.
    Q_INVOKABLE void addExport(const QString& folder);

    // ---- Light presence checks ----
    DOVANE_PROPERTY(ExportState, exportState, setExportState, {})
    DOVANE_PROPERTY(QString, exportCheckedAt, setExportCheckedAt, {})
    DOVANE_PROPERTY(StateByRoot, earlierStates, setEarlierStates, {})
    // The last export's state in one line.
    Q_PROPERTY(QString exportNote READ exportNote NOTIFY exportNoteChanged)
public:
    Q_INVOKABLE void checkExportLight(bool force);
    void refreshEarlierStates();
    // A volume came or went (`volume`), or the application became active: the states of the
    // exports and the free-space tab's list of them follow their folders.
    void exportEnvChanged(bool volume);
    void watchVolumes(); // calls exportEnvChanged for every change, from now on
    QString exportNote() const;

    // ---- Verifying exports on request ----
    DOVANE_PROPERTY(double, verifyProgress, setVerifyProgress, 0)
    DOVANE_PROPERTY(QString, verifyNote, setVerifyNote, {})
    DOVANE_PROPERTY(ProgressByRoot, earlierVerify, setEarlierVerify, {})
    DOVANE_PROPERTY(TextMap, earlierNote, setEarlierNote, {})
public:
    Q_INVOKABLE void verifyExportNow(); // the deep check of the last export
    Q_INVOKABLE void cancelVerify();
    // One earlier export at a time, and none while the last export's check runs.
    Q_INVOKABLE void verifyEarlier(const ExportInfo& info);
    Q_INVOKABLE void cancelEarlierVerify(const ExportInfo& info);

    // ---- Moving and deleting exports, the last export's place ----
    DOVANE_PROPERTY(OptionalText, exportAdminBusy, setExportAdminBusy, std::nullopt)
    DOVANE_PROPERTY(bool, exportOpenFailed, setExportOpenFailed, false)
    // Moving and deleting are offered outside the standard mode.
    Q_PROPERTY(bool canAdminExports READ canAdminExports NOTIFY canAdminExportsChanged)
public:
    bool canAdminExports() const;
    Q_INVOKABLE void moveExport(const ExportInfo& e);
    Q_INVOKABLE void deleteExport(const ExportInfo& e);
    Q_INVOKABLE void relocateExport();
    Q_INVOKABLE void ignoreExport();
    Q_INVOKABLE void watchExport();
    Q_INVOKABLE void openExportFolder();
    Q_INVOKABLE void openEarlierExport(const ExportInfo& e); // a gone folder reports nothing
    Q_INVOKABLE void openArchive(const ExportInfo& e);       // the archive window on it

    // ---- Orphaned staging copies ----
    DOVANE_PROPERTY(QList<Exporter::Orphan>, orphans, setOrphans, {})
public:
    void scanOrphans();
    static double orphanMinAge(); // DOVANE_ORPHAN_AGE in seconds, else one day
    Q_INVOKABLE void confirmOrphans();

signals:
    void exportNoteChanged();
    void canAdminExportsChanged();

private:
    // Asks off the main thread whether the last export's folder is there; when its state says
    // otherwise and no light check is on its way, checks it again at once, throttle or not: a
    // folder moved away and back by hand is followed, while files are counted only when it
    // came or went.
    void followLastExport();

    const std::shared_ptr<Box<bool>> verifyFlag_ = std::make_shared<Box<bool>>(false);
    QMap<QString, std::shared_ptr<Box<bool>>> earlierFlags_; // stop flags of running checks
    QDateTime lastLightCheck_;                               // invalid: the distant past
    int lightChecks_ = 0; // light checks started whose result has not arrived
    bool addingExport_ = false;
    std::shared_ptr<ExportWatch> exportWatch_; // the volume watcher
};
