#pragma once
#include "export/ExportInfo.h"
#include "export/ExportOrphan.h"
#include "export/ExportState.h"
#include "foundation/Box.h"
#include "foundation/ExportLocations.h"
#include "foundation/History.h"
#include "model/ExportPresence.h"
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
    // An export moved through the program since it was recorded: its destination is where its
    // folder is now, written as the export first wrote it, not the place it left.
    static void followMove(ExportInfo& e, const ExportLocations::Table& table);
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
    // Asks whether each known export's folder is there. The answers set the earlier exports'
    // states, the accounts read from their folders, the last export's state where it was wrong
    // about the folder being there, and the free-space tab's list of exports, so the missing
    // export's warning and the lists always tell the same. Runs when the program comes to the
    // front, when a tab is shown and on Verify.
    void checkPresence();
    // A volume came or went (`volume`), or the application became active.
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
    // Shows the notice that an export was moved to `root`; it goes once the export is found
    // missing there or is pointed elsewhere.
    void noteMoved(const QString& root, const QString& text);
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
    void presenceFound(const QString& root, const ExportPresence::Found& found);
    // A folder gone is shown so at once; one back is counted again, throttle or not, and
    // shows as unknown meanwhile; one never checked yet is checked. A full verification or a
    // folder the user chose to ignore stays as it is.
    void followLastExport(const ExportState& found);
    // The free-space tab's list follows the answers once per turn of the event loop.
    void tellCleanup();
    // The last export is where the user chose: `path`, a folder or a packed export.
    struct Relocation {
        QString path;  // a folder's with its trailing slash
        QString from;  // the place recorded as left, if any
        bool recorded; // false when the record could not be written
    };
    void relocateTo(const QString& path);
    void relocated(const QString& root, const Relocation& r);
    // The moved notice no longer holds for `root`: it goes, unless another notice replaced it.
    void dropMovedNote(const QString& root);

    const std::shared_ptr<Box<bool>> verifyFlag_ = std::make_shared<Box<bool>>(false);
    QMap<QString, std::shared_ptr<Box<bool>>> earlierFlags_; // stop flags of running checks
    QDateTime lastLightCheck_;                               // invalid: the distant past
    int lightRequest_ = 0; // the newest light check; an older one's result is dropped
    ExportPresence presence_{[this](const QString& root, const ExportPresence::Found& found) {
        presenceFound(root, found);
    }};
    QHash<QString, bool> manifests_; // normalised root: the last answer found its manifest
    bool cleanupDue_ = false;
    bool addingExport_ = false;
    QString movedRoot_; // where the shown moved notice says the export is, normalised
    QString movedText_;
    std::shared_ptr<ExportWatch> exportWatch_; // the volume watcher
};
