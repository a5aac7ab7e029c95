#pragma once
#include "foundation/Observable.h"
#include "freespace/CleanupOutcome.h"
#include "freespace/CleanupPlan.h"
#include "freespace/CleanupRecords.h"
#include "freespace/FreeSelection.h"
#include "freespace/MultiPlan.h"
#include "freespace/PresenceCache.h"
#include "freespace/Restore.h"
#include "freespace/RunRecord.h"
#include "freespace/SizeReport.h"
#include "freespace/StopFlag.h"
#include "freespace/WriterLock.h"
#include "mail/MailParse.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUuid>

#include <functional>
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

    // --- Checks, summary and review ---

    // The plan over every known export, kept in memory so that checks and reviews close together
    // do not read and hash every export again.
    struct Prepared {
        Cleanup::MultiPlan mp;
        QDateTime at;        // when the planning ended
        QString fingerprint; // of the export folders' files at that time
        bool operator==(const Prepared&) const = default;
    };

    // A folder picked on the pro panels; `key` is empty for messages without a folder.
    struct ProFolderSel {
        QString acc;
        QString key;
        bool operator==(const ProFolderSel&) const = default;
    };

    // Eligible messages of one folder of an account: `key` is the folder as the metadata names
    // it, empty for none.
    using FreeFolder = FreeSelection::Row<QString>;

    struct FreeGroup {
        QString acc;
        QList<FreeFolder> folders; // largest first, then by name
        int n() const;
        qint64 bytes() const;
        const QString& id() const { return acc; }
        bool operator==(const FreeGroup&) const = default;
    };

    // The mail client's accounts: name -> type word, and name -> server where it has one.
    struct AccountInfo {
        AccountMap types;
        AccountMap servers;
        bool engineBusy = false; // the engine did not run: another task had it
    };

    // --- Export browsing ---

    // One message opened for reading; every opening is a new value.
    struct ViewedMessage {
        QUuid id;
        QString root;
        QString path;
        QString folder;
        MailParse::Message message;
        ViewedMessage() = default;
        ViewedMessage(QString root, QString path, QString folder, MailParse::Message message);
        bool operator==(const ViewedMessage& other) const { return id == other.id; }
    };

    // Delays of the controller's timers, in milliseconds; tests shorten them.
    struct Timings {
        int outlookPoll = 2000;   // the mail-client wait polls this often
        int checkTwoDelay = 4000; // from seeing the mail client start to asking it
        int sizePoll = 500;       // progress of a size measurement
    };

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

    // Reads the free-space permission and the opt-ins again from the settings.
    void readSettings();

    // A job, a size measurement or a removal run is under way: the application's other long
    // jobs wait. The two checks do not count.
    bool working() const;

    // Back to the start of the free-up flow; what the user set up (keep rules, chosen export,
    // lists, sizes) stays. A removal run under way keeps the flow until it ends; a job still
    // working keeps `busy`, and a review still being prepared is then not shown.
    Q_INVOKABLE void resetFlow();

    // A progress callback for a job's reading of exports: each new whole percent is posted to
    // `checkPct` on the main thread, unless the controller is gone by then. Called from one
    // background thread at a time.
    Cleanup::Progress pctReporter();

    // Opt-ins. Each leaves a consent line, sets its flag and stores its setting, every time.
    Q_INVOKABLE void turnOn();
    // Refused, with the reason in `error`, while a job or a removal run is under way: removal
    // must not go on after the user switched it off.
    Q_INVOKABLE void turnOff();
    Q_INVOKABLE void setExchange(bool on);
    Q_INVOKABLE void setPurgeOther(bool on);

    // The guard of the review, the run and the purge: false, with the reason in `error`, while
    // removal is turned off.
    bool removalAllowed();

    // Normalised export roots the program's presence check answered for: whether the folder
    // holds its manifest. The lists and check 1 take these answers over a look of their own, so
    // they tell what the missing-export warning tells.
    using Manifests = QHash<QString, bool>;

    // Lists the known export folders off the main thread, then publishes them as `exports`,
    // with `current` at the front when it is not among them.
    Q_INVOKABLE void refreshExports();
    // The presence check answered anew: the same listing with these answers, then
    // `exportsCameOrWent` when the list changed. A done page whose run's export is no longer
    // listed goes back to the pick stage: its exports are not where it says.
    void followExports(const Manifests& manifests);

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
    // A folder's path as the user reads it: the home folder written as "~".
    static QString displayPath(const QString& path);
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
                               Cleanup::troubles(outcome), newFolders, accountsGone);
    }

    // Any thread. The export folders the program knows that can be read now (their MANIFEST.csv
    // exists, as `manifests` answers, else as the disk tells), newest first: from the history,
    // then those added by hand.
    static QList<ExportRef> knownExports(const Manifests& manifests = {});
    // Any thread. The roots of every export the program knows, whether it can be read now or not.
    static QSet<QString> namedExportRoots();

    void setTimings(const Timings& timings) { timings_ = timings; }
    // Makes the mail client's gateway of the checks, the review and the removal run (each job
    // its own); none: the engine's. Tests put a double of the engine here.
    using OutlookGateways = std::function<std::shared_ptr<Cleanup::OutlookGateway>()>;
    void setOutlookGateways(OutlookGateways make) { makeGateway_ = std::move(make); }

    // --- Check 1 and check 2 ---

    // Check 1: plans every known export without keep rules (reusing a fresh prepared plan), then
    // publishes the summary and runs check 2. Only while removal is on and in the pick stage; a
    // request during a run is served once afterwards.
    void loadSummary(const AccountMap& accountTypes);
    // Check 2: asks the mail client which eligible messages it still holds, or waits for it.
    Q_INVOKABLE void refinePresence();
    // Polls until the mail client runs, then starts check 2 after a settling delay.
    void startWaitingOutlook();
    // Forgets the prepared plan and the mail client's answers, then runs check 1.
    void recheck(const AccountMap& accountTypes);
    // Check 1 again with its progress shown, for export folders that came or went; the mail
    // client's answers are kept. Only in the pick stage and while no job works.
    void recheckExports(const AccountMap& accountTypes);
    // New account types: the summary is derived again; no check runs.
    void accountsChanged(const AccountMap& accountTypes);
    // The summary is complete and nothing runs.
    bool readyToChoose() const;
    // The last prepared plan (memory only).
    const std::optional<Prepared>& prepared() const { return prepared_; }

    // --- Summary groups ---

    QList<FreeGroup> summaryGroups() const;
    // The summary's eligible messages in the pro picks' folder and year.
    QList<Cleanup::Candidate> proEligible(bool ignoringFolder = false,
                                          bool ignoringYear = false) const;
    QList<FreeGroup> proGroups() const;
    // Messages of the summary that a keep rule holds back.
    int summaryKeptCount() const;
    static QString keptNote(const Cleanup::Filters& filters);

    // --- Review ---

    // Prepares the review off the main thread: accounts, recovery of interrupted runs, the plan
    // (or the prepared one), the mail client's answers; then publishes it and calls `then`.
    void review(const AccountMap& accountTypes, const std::function<void()>& then = {});
    // `picked` again from the plan, the keep rules and the choice.
    void recompute();
    int eligibleCount() const { return int(picked().chosen.size()); }
    qint64 eligibleBytes() const { return picked().bytes; }
    // The export roots of the chosen messages, in the order of their first chosen message.
    QStringList chosenRoots() const;
    // The messages of the exports the chosen ones come from, and how many of those stay in the
    // mail client once the chosen ones go (never below 0).
    struct InExport {
        int total = 0;
        int stay = 0;
        bool operator==(const InExport&) const = default;
    };
    InExport inExport() const;
    // Background threads only: the mail client's accounts through the engine; both maps empty
    // when it cannot tell.
    static AccountInfo fetchAccountInfo();
    // The engine's account-types file: name TAB type [TAB server] a line; both maps empty when
    // it cannot be read.
    static AccountInfo readAccountInfo(const QString& path);
    // The account types the last review used, and their servers.
    const AccountMap& accountTypesSeen() const { return accountTypesSeen_; }
    const AccountMap& accountServersSeen() const { return accountServersSeen_; }
    // Mail-client id -> export root of the prepared review.
    const QHash<QString, QString>& rootOf() const { return rootOf_; }

    // --- Export browsing and search ---

    void choose(const ExportRef& ref);
    Q_INVOKABLE void chooseFolder();
    Q_INVOKABLE void loadItems();
    Q_INVOKABLE void search();
    void view(const Item& item);

    // --- Mailbox size ---

    // Offers the known accounts, or asks the engine when none is known.
    void loadSizeAccounts(const AccountMap& known);
    Q_INVOKABLE void measure();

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
    // Ends the run or the purge under way after its current batch: no further batch, no further
    // root. Quitting calls it too.
    Q_INVOKABLE void stop();
    // Deletes for good, from Deleted Items, the given messages of each export root. The caller
    // asked the user first.
    void purge(const RootIds& byRoot);
    int movedCount() const;

    // A removal run that the program's end cut short left its record: settles its exports and,
    // once every message has its result (or `finally`, with what is known), writes its history
    // as a stopped run's and drops the record. None when no run left one, else the sentence that
    // tells the user. A record that cannot be read whole is set aside, named in the sentence, and
    // the run recorded at once as far as it was read. Background threads; one at a time.
    static std::optional<QString> settleCutRun(Cleanup::OutlookGateway& gateway, bool finally);
    // At start: the same off the main thread, its sentence then in `message`.
    void recoverCutRun();

    // The latest rows in the ledger of `root` of the messages among `ids` still in Deleted Items
    // (their latest row says "deleted"). Any thread.
    static QList<Cleanup::LedgerRow> stillMoved(const QString& root, const QSet<QString>& ids);
    // The ids among `moved` whose latest row in the ledger of `root` is "deleted" and whose
    // account may have moved messages purged. Any thread.
    static QStringList purgeable(const QString& root, const QSet<QString>& moved,
                                 const AccountMap& types, const AccountMap& servers, bool otherOn);

    // The texts the end of a run shows.
    static QString contentAlertText(const Cleanup::ContentAlert& alert);
    static QString purgeText(int purged, int skipped);
    // Messages of a purge that the mail client did not answer for.
    static QString unansweredText(int unanswered);
    // What kept a job from the exports `roots`: the text of `key` + "." + the reason's word
    // ("busy", "missing", "readOnly", "ledger") with {p} the roots as the user reads them.
    static QString blockedText(const QString& key, Cleanup::Blocked blocked,
                               const QStringList& roots);

signals:
    // Every assignment of a published property, equal values included.
    void changed();
    // Only when `working` turns on or off.
    void workingChanged();
    // The answer of confirmAndRun: whether the removal run started.
    void runAnswered(bool started);
    // followExports found other folders than `exports` listed.
    void exportsCameOrWent();
    // A removal run, a purge or a restore ended: the exports' records of removed messages
    // changed, and the summary that counted on them was dropped.
    void recordsChanged();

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
    using OptionalProFolder = std::optional<ProFolderSel>;
    using OptionalViewed = std::optional<ViewedMessage>;

    // Published state, in the order the screens meet it.
    DOVANE_PROPERTY(Section, section, setSection, Section::free)
    DOVANE_PROPERTY(Stage, stage, setStage, Stage::pick)
    DOVANE_PROPERTY(bool, enabled, setEnabled, false)
    DOVANE_PROPERTY(ExportRefs, exports, setExports, {})
    DOVANE_PROPERTY(OptionalRef, current, setCurrent, std::nullopt)
    // Changing the keep rules works out `picked` and the summary again.
    DOVANE_PROPERTY_OWN_SETTER(Cleanup::Filters, filters, setFilters, {})
    // Every assignment works out `picked` again.
    DOVANE_PROPERTY_OWN_SETTER(OptionalPlan, plan, setPlan, std::nullopt)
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
    // Known exports that cannot be written, so nothing of theirs is offered (from the last plan).
    DOVANE_PROPERTY(QStringList, readOnlyRoots, setReadOnlyRoots, {})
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
    // Review, summary and browsing members.
    DOVANE_PROPERTY(OptionalProFolder, proFolder, setProFolder, std::nullopt)
    DOVANE_PROPERTY(OptionalViewed, viewing, setViewing, std::nullopt)

    Q_PROPERTY(int movedCount READ movedCount NOTIFY movedByRootChanged)

private:
    // refreshExports, then `exportsCameOrWent` when `tell` and the list changed.
    void listExports(bool tell);
    // Every export the last run moved messages from is among `listed`.
    bool listsRunRoots(const QList<ExportRef>& listed) const;

    static QString restoreSentence(int imported, int movedBack, int duplicates, int failed,
                                   int newFolders, int accountsGone);

    void noteWorking();
    // A background job starts or ends: `busy` holds while any runs, whatever resets the flow.
    void beginJob();
    void endJob();

    // Checks, summary and review.
    // The generation of check 2: every check 2 and every review takes a new one; work of an
    // older generation stops and its results are dropped.
    struct PresenceToken {
        std::mutex lock; // guards value
        int value = 0;
        int advance();
        bool current(int token);
    };
    // The accounts that may lose messages: by the caller's types, else by those the engine told
    // check 1; none (every account) when neither knows any.
    std::optional<Names> allowedFor(const AccountMap& accountTypes) const;
    Cleanup::Plan deriveSummary(const Cleanup::Plan& plan) const;
    void stopOutlookPoll();
    std::shared_ptr<Cleanup::OutlookGateway> outlookGateway() const;
    // The removal run's: the engine's with the keep rules it applies again, or the test's.
    std::shared_ptr<Cleanup::OutlookGateway> runGateway(const Cleanup::Filters& keep) const;
    struct CheckOne;
    void checkOneDone(const CheckOne& result, const AccountMap& accountTypes);
    struct Reviewed;
    void reviewDone(const Reviewed& reviewed, const std::function<void()>& then);
    void sizeDone(const std::optional<SizeReport::Result>& result, const QString& progress);
    // An answer for `root` that arrives after another export was chosen is dropped.
    bool stillCurrent(const QString& root) const;

    // A restore ended: the summary no longer counts what it put back, the mail client's answers
    // are asked again, and a done page whose run moved any message put back since goes back to
    // the pick stage: it no longer tells what holds.
    void restoreEnded();
    // The records of removed messages changed: the summary goes, `recordsChanged` tells.
    void noteRecordsChanged();

    // The run after its confirmations, and the ends of the run and the purge.
    struct RootResult {
        QString root;
        int deleted = 0;
        int failed = 0;
        QString accounts; // the export's account folders
    };
    // A run's history: a line per export it worked on, and the stop; then its record goes.
    // Background threads: each write is synchronised.
    static void rememberRun(const QList<Cleanup::RunRecord::Root>& record,
                            const QList<RootResult>& roots, bool cancelled);
    static void endRecord();
    struct RunEnd;
    void run();
    void endRun(const RunEnd& end);
    struct PurgeEnd;
    void endPurge(const PurgeEnd& end);

    // Plain state the screens never see.
    AccountMap accountTypesSeen_;          // learned by the review preparation, read by the run
    AccountMap accountServersSeen_;        // the same accounts' servers
    std::optional<Names> summaryAllowed_;  // none: every account
    AccountMap engineTypes_;               // told by the engine to a check 1 without types
    std::unique_ptr<QTimer> outlookTimer_; // the wait for the mail client to start
    // Shared with the checks' background work, which may outlive a call.
    std::shared_ptr<Cleanup::PresenceCache> presence_ =
        std::make_shared<Cleanup::PresenceCache>(7200);
    std::shared_ptr<PresenceToken> presenceToken_ = std::make_shared<PresenceToken>();
    bool summaryAgain_ = false;          // check 1 asked for again while it ran
    bool presenceAfterJob_ = false;      // check 2 waits for the job under way to end
    QHash<QString, QString> rootOf_;     // mail-client id -> export root of the prepared review
    QHash<QString, Cleanup::Held> held_; // export root of the prepared review -> what it holds
    std::unique_ptr<QTimer> sizeTimer_;
    // The stop request of the run or purge under way, shared with its work off the main thread.
    std::shared_ptr<Cleanup::StopFlag> stop_ = std::make_shared<Cleanup::StopFlag>();
    bool wasWorking_ = false;
    int jobs_ = 0;           // background jobs under way that set `busy`
    int flowToken_ = 0;      // advanced by resetFlow: a review prepared before it is not shown
    int exportsRequest_ = 0; // the newest refreshExports; older answers are dropped
    Manifests manifests_;    // the presence check's last answers
    RootIds runMoved_;       // every message the last run moved, by export root
    // Checks and review.
    std::optional<Prepared> prepared_;
    Timings timings_;
    OutlookGateways makeGateway_;
};
