#pragma once
#include "foundation/Observable.h"
#include "freespace/CleanupOutcome.h"
#include "freespace/CleanupPlan.h"
#include "freespace/CleanupRecords.h"
#include "freespace/FreeSelection.h"
#include "freespace/MultiPlan.h"
#include "freespace/PresenceCache.h"
#include "freespace/Restore.h"
#include "freespace/SizeReport.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <mutex>
#include <optional>

// The controller of the free-space tab: everything its screens show, as published properties,
// and the operations they call. Lives on the main thread for the whole program; background jobs
// hand their results back to it there.
class CleanupModel : public QObject {
    Q_OBJECT

public:
    enum class Section { free, bin, archive, sizes };
    Q_ENUM(Section)
    enum class Stage { pick, review, running, done };
    Q_ENUM(Stage)

    // A known export folder; the root (ending with "/") is its identity.
    struct ExportRef {
        QString root;
        QString title;
        const QString& id() const { return root; }
        bool operator==(const ExportRef&) const = default;
    };

    // One message listed from an export; the relative path is its identity.
    struct Item {
        QString path;
        QString subject;
        QString folder;
        QString date;
        QString from;
        QString moved; // the day it went to Deleted Items
        int left = 0;  // days left there
        const QString& id() const { return path; }
        bool operator==(const Item&) const = default;
    };

    using RootIds = QHash<QString, QStringList>; // export root -> mail-client ids
    using AccountMap = QHash<QString, QString>;  // account name -> type or server

    // From this many messages a removal is confirmed by typing their count.
    static constexpr int typedThreshold = 500;
    // The archive section lists at most this many messages.
    static constexpr int browseLimit = 500;
    // A prepared plan older than this (seconds) is made again.
    static constexpr double preparedMaxAge = 7200.0;

    static QString sectionText(Section section);
    // Only the exact text of a section gives it.
    static std::optional<Section> sectionFrom(const QString& raw);

    explicit CleanupModel(QObject* parent = nullptr);
    ~CleanupModel() override;

    // A job, a size measurement or a removal run is under way: the application's other long
    // jobs wait. The two checks do not count.
    bool working() const;

    // Back to the start of the free-up flow; what the user set up (keep rules, chosen export,
    // lists, sizes) stays.
    Q_INVOKABLE void resetFlow();

    // A progress callback for a job's reading of exports: each new whole percent is posted to
    // `checkPct` on the main thread, unless the controller is gone by then. Called from one
    // background thread at a time.
    Cleanup::Progress pctReporter();

    // Opt-ins. Each leaves a consent line, sets its flag and stores its setting, every time.
    Q_INVOKABLE void turnOn();
    Q_INVOKABLE void turnOff();
    Q_INVOKABLE void setExchange(bool on);
    Q_INVOKABLE void setPurgeOther(bool on);

    // The guard of the review, the run and the purge: false, with the reason in `error`, while
    // removal is turned off.
    bool removalAllowed();

    // Lists the known export folders off the main thread, then publishes them as `exports`,
    // with `current` at the front when it is not among them.
    Q_INVOKABLE void refreshExports();

    // Any thread. The consent log's path, and appending one decision to it (false when the line
    // could not be written).
    static QString consentLog();
    static bool recordConsent(const QString& text);

    // Any thread. Which accounts may lose messages, and which may have moved messages purged.
    static QSet<QString> allowedAccounts(const AccountMap& types, bool exchangeOn);
    static bool isGmailServer(const QString& server);
    static bool purgeAllowed(const AccountMap& types, const QString& account,
                             const AccountMap& servers = {}, bool otherOn = false);

    // Any thread. Texts shared by the free-space and archive screens.
    static QString size(qint64 bytes);
    static QString number(qint64 n);
    static QString countText(qint64 n);
    static QString shortFolder(const QString& name);
    static QString folderKey(const Cleanup::Meta& meta);
    static int yearKey(const Cleanup::Meta& meta);
    static QStringList labelKeys(const Cleanup::Meta& meta);
    // The result sentence of a restore.
    static QString restoreText(const Cleanup::RestoreOutcome& outcome, int newFolders,
                               int accountsGone) {
        return restoreSentence(outcome.imported, outcome.movedBack, outcome.skippedDuplicate,
                               int(outcome.problems.size() + outcome.notVerified.size()),
                               newFolders, accountsGone);
    }

    // Any thread. The export folders the program knows that can be read now (their MANIFEST.csv
    // exists), newest first: from the history, then those added by hand.
    static QList<ExportRef> knownExports();

    // ---- The removal run, its stop, and the purge of what it moved ----

    // One export root of a run and its chosen candidates, in chosen order.
    struct RootGroup {
        QString root;
        QList<Cleanup::Candidate> candidates;
        bool operator==(const RootGroup&) const = default;
    };
    // The chosen candidates grouped by their export root (`rootOf`: mail-client id -> root), the
    // roots in the order their first candidate is met; a candidate without a root is left out.
    static QList<RootGroup> groupByRoot(const QList<Cleanup::Candidate>& chosen,
                                        const QHash<QString, QString>& rootOf);

    // Publishes, for the review window and the run, a plan made by the caller over the export
    // roots it names, with the accounts' types and servers the caller learned.
    void reviewPlanned(const Cleanup::MultiPlan& mp, const AccountMap& types,
                       const AccountMap& servers);

    // Asks the user to confirm the removal of the chosen messages (typing their count from
    // `typedThreshold` on), then starts the run; `runAnswered` tells whether it started.
    Q_INVOKABLE void confirmAndRun();
    // Ends the run after the removal under way: no further batch, no further root.
    Q_INVOKABLE void stop();
    // Deletes for good, from Deleted Items, the given messages of each export root. The caller
    // asked the user first.
    void purge(const RootIds& byRoot);
    int movedCount() const;

    // The ids among `moved` whose latest row in the ledger of `root` is "deleted" and whose
    // account may have moved messages purged. Any thread.
    static QStringList purgeable(const QString& root, const QSet<QString>& moved,
                                 const AccountMap& types, const AccountMap& servers, bool otherOn);

    // The texts the end of a run shows.
    static QString contentAlertText(const Cleanup::ContentAlert& alert);
    static QString purgeText(int purged, int skipped);

signals:
    // Every assignment of a published property, equal values included.
    void changed();
    // Only when `working` turns on or off.
    void workingChanged();
    // The answer of confirmAndRun: whether the removal run started.
    void runAnswered(bool started);

private:
    using ExportRefs = QList<ExportRef>;
    using Items = QList<Item>;
    using OptionalItems = std::optional<QList<Item>>;
    using OptionalPlan = std::optional<Cleanup::Plan>;
    using OptionalRef = std::optional<ExportRef>;
    using OptionalText = std::optional<QString>;
    using OptionalInt = std::optional<int>;
    using OptionalFraction = std::optional<double>;
    using OptionalOutcome = std::optional<Cleanup::Outcome>;
    using OptionalSizes = std::optional<SizeReport::Result>;
    using Names = QSet<QString>;

    // Published state, in the order the screens meet it.
    DOVANE_PROPERTY(Section, section, setSection, Section::free)
    DOVANE_PROPERTY(Stage, stage, setStage, Stage::pick)
    DOVANE_PROPERTY(bool, enabled, setEnabled, false)
    DOVANE_PROPERTY(ExportRefs, exports, setExports, {})
    DOVANE_PROPERTY(OptionalRef, current, setCurrent, std::nullopt)
    DOVANE_PROPERTY(Cleanup::Filters, filters, setFilters, {})
    DOVANE_PROPERTY(OptionalPlan, plan, setPlan, std::nullopt)
    DOVANE_PROPERTY(bool, busy, setBusy, false)
    DOVANE_PROPERTY(QString, busyText, setBusyText, {})
    DOVANE_PROPERTY(int, done, setDone, 0)
    DOVANE_PROPERTY(int, total, setTotal, 0)
    DOVANE_PROPERTY(OptionalOutcome, outcome, setOutcome, std::nullopt)
    DOVANE_PROPERTY(RootIds, movedByRoot, setMovedByRoot, {})
    DOVANE_PROPERTY(OptionalText, message, setMessage, std::nullopt)
    DOVANE_PROPERTY(OptionalText, error, setError, std::nullopt)
    DOVANE_PROPERTY(bool, exchangeOn, setExchangeOn, false)
    DOVANE_PROPERTY(bool, purgeOtherOn, setPurgeOtherOn, false)
    DOVANE_PROPERTY(bool, legacyExport, setLegacyExport, false)
    DOVANE_PROPERTY(int, legacyCount, setLegacyCount, 0)
    DOVANE_PROPERTY(OptionalPlan, summary, setSummary, std::nullopt)
    DOVANE_PROPERTY(bool, summaryBusy, setSummaryBusy, false)
    DOVANE_PROPERTY(OptionalInt, checkPct, setCheckPct, std::nullopt)
    DOVANE_PROPERTY(bool, checkOutlook, setCheckOutlook, false)
    DOVANE_PROPERTY(OptionalInt, presencePct, setPresencePct, std::nullopt)
    DOVANE_PROPERTY(bool, waitingOutlook, setWaitingOutlook, false)
    DOVANE_PROPERTY(Items, items, setItems, {})
    DOVANE_PROPERTY(QString, query, setQuery, {})
    DOVANE_PROPERTY(OptionalItems, hits, setHits, std::nullopt)
    DOVANE_PROPERTY(Names, selection, setSelection, {})
    DOVANE_PROPERTY(QString, indexNote, setIndexNote, {})
    DOVANE_PROPERTY(QString, sizeAccount, setSizeAccount, {})
    DOVANE_PROPERTY(QStringList, sizeAccounts, setSizeAccounts, {})
    DOVANE_PROPERTY(OptionalSizes, sizeResult, setSizeResult, std::nullopt)
    DOVANE_PROPERTY(bool, sizeBusy, setSizeBusy, false)
    DOVANE_PROPERTY(OptionalFraction, sizeFraction, setSizeFraction, std::nullopt)
    // Every change of the review choice works out `picked` again.
    DOVANE_PROPERTY_OWN_SETTER(FreeSelection, choice, setChoice, {})
    DOVANE_PROPERTY(OptionalInt, proYear, setProYear, std::nullopt)
    DOVANE_PROPERTY(FreeSelection::Result, picked, setPicked, {})
    Q_PROPERTY(bool working READ working NOTIFY workingChanged)
    Q_PROPERTY(int movedCount READ movedCount NOTIFY movedByRootChanged)

private:
    static QString restoreSentence(int imported, int movedBack, int duplicates, int failed,
                                   int newFolders, int accountsGone);

    // `picked` from the plan's messages under the keep rules and the choice.
    void recomputePicked();
    void noteWorking();

    // The run after its confirmations, and the ends of the run and the purge.
    struct RunEnd;
    void run();
    void endRun(const RunEnd& end);
    void endPurge(int purged, int skipped);

    // Plain state the screens never see.
    AccountMap accountTypesSeen_;          // learned by the review preparation, read by the run
    AccountMap accountServersSeen_;        // the same accounts' servers
    std::optional<Names> summaryAllowed_;  // none: every account
    std::unique_ptr<QTimer> outlookTimer_; // the wait for the mail client to start
    Cleanup::PresenceCache presence_{7200};
    std::mutex presenceLock_; // guards presenceTokenValue_
    int presenceTokenValue_ = 0;
    bool summaryAgain_ = false;      // check 1 asked for again while it ran
    QHash<QString, QString> rootOf_; // mail-client id -> export root of the prepared review
    std::unique_ptr<QTimer> sizeTimer_;
    std::mutex lock_; // guards cancelFlag_
    bool cancelFlag_ = false;
    bool wasWorking_ = false;
    int exportsRequest_ = 0; // the newest refreshExports; older answers are dropped
};
