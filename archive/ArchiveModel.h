#pragma once
#include "archive/ArchiveDatePreset.h"
#include "archive/ArchiveLists.h"
#include "archive/SerialQueue.h"
#include "foundation/Observable.h"
#include "freespace/CleanupModel.h"
#include "freespace/RestoreReport.h"
#include "mail/MailIndex.h"
#include "mail/MailParse.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>

// The model of the archive window: the export shown, its index brought up to date in the
// background, the search with its filters and pages, the folder tree, the selected message and
// the texts about the export. One instance for the whole run; everything here runs on the main
// thread. Work goes to three serial queues of its own (queries, index builds, reading one
// message); their answers come back on the main thread and are applied only while the model
// exists and the answer is still current (same build token, query generation or export).
class ArchiveModel : public QObject {
    Q_OBJECT

public:
    using ExportRef = CleanupModel::ExportRef;
    using FolderNode = ArchiveFolderNode;

    // The message open in the reader.
    struct Loaded {
        QString root;   // the export it was read from, ending with "/"
        QString path;   // relative to the root: the selection it answers
        QString folder; // the path without its last component
        double ts = 0;  // the row's time stamp, 0 when the row was not listed
        MailParse::Message message;
        bool operator==(const Loaded&) const = default;
    };

    static constexpr int pageSize = 200;
    static constexpr int pathsPageSize = 1000;
    static constexpr int maxTerms = 16;
    static constexpr int searchDelayMs = 220;
    static constexpr qint64 liveRefreshMs = 3000;
    // Moving onto one of this many last rows asks for the next page.
    static constexpr int pageAhead = 20;

    explicit ArchiveModel(QObject* parent = nullptr);
    ~ArchiveModel() override;

    // --- The export shown ---

    // Each time the window is shown: reads the known exports (off the main thread), then
    // chooses `preferredRoot` (added when it is not known), keeps the current export, or takes
    // the newest; searches for `query` when one is given.
    void prepare(const std::optional<QString>& preferredRoot,
                 const std::optional<QString>& query = std::nullopt);
    // Makes `ref` current with fresh filters, list, selection and totals, and indexes it.
    void choose(const ExportRef& ref, bool keepQuery);
    // Reads the known exports off the main thread into `exports`, the current export at the
    // front when it is not among them.
    Q_INVOKABLE void refreshExports();
    // Lets the user pick a folder; one holding MANIFEST.csv or a ".eml" file below it becomes
    // current, anything else is refused with an alert. The folder is looked at off the main
    // thread, and only until its first message file.
    Q_INVOKABLE void openOtherExport();
    std::optional<QString> root() const;
    // Whether the current export is the folder `root`, in any spelling of it.
    bool shows(const QString& root) const;

    // --- Indexing ---

    // Brings the current export's index up to date on the build queue; an earlier build stops
    // before its next file and reports nothing more.
    Q_INVOKABLE void startIndex();
    Q_INVOKABLE void stopIndex();
    // The window closed: the build stops, and none starts until it is shown again (prepare).
    void hide();
    // Stops the build when the current export is the folder `root` (in any spelling), shown or
    // not: it is about to be moved or deleted.
    void stopIndexFor(const QString& root);

    // --- Search, filters and pages ---

    MailIndex::Filter filter() const;
    bool filtering() const { return !filter().isEmpty(); }
    bool searchingText() const { return !query().trimmed().isEmpty(); }
    // The words of the search the list shows for highlighting (they follow its answer): runs of
    // letters and digits, at most 16.
    QStringList terms() const { return terms_; }
    static QStringList termsOf(const QString& text);

    // Searches 0.22 s after the last call.
    Q_INVOKABLE void scheduleSearch();
    // A new search: its first page replaces the list.
    Q_INVOKABLE void reload();
    // Appends the next page, once at a time.
    Q_INVOKABLE void loadMore();
    // No folder, any date, not only attachments; the text stays.
    Q_INVOKABLE void clearFilters();
    // Every path the current search and filter match, in list order, handed to `completion` on
    // the main thread.
    void allResultPaths(std::function<void(const QStringList&)> completion);
    Q_INVOKABLE void refreshStats();

    // --- Texts about the export ---

    QString summary() const { return summary_; }
    QString resultLine() const { return resultLine_; }
    QList<FolderNode> folderTree() const;
    // How the screens name an account (the local account is stored under the mail client's own
    // name, which is not the one shown); as stored until it is given. The texts follow.
    void setAccountName(std::function<QString(const QString&)> name);
    // A folder path as the screens show it: its account named so, " › " between the names.
    QString folderPlace(const QString& path) const;
    static QString number(qint64 n);
    // "1 message", "1,013 messages": the count as number() writes it.
    static QString messageCount(qint64 n);
    static QString monthYear(double secondsSince1970);

    // --- Selection and reading ---

    // Selects the row with this path (none clears the selection) and reads its message.
    void select(const std::optional<QString>& path);
    // Moves the selection by `step` rows, stopping at the ends.
    Q_INVOKABLE void move(int step);
    // Shows the selected message file in the file manager.
    Q_INVOKABLE void showInFinder();

    // --- The export card and the last restore ---

    // The card's lines about the export, ready to show; none without totals.
    struct CardInfo {
        QString account; // the account, "{n} accounts", or empty
        QString count;   // the message count and the size
        std::optional<QString> dates;
        std::optional<QString> attachments;
        bool operator==(const CardInfo&) const = default;
    };
    std::optional<CardInfo> cardInfo() const;
    // The folded card's line: the account and the count, else the summary.
    QString cardShort() const;
    // The export's time stamp as "5 Mar 2025, 14:30"; the stamp's text when it does not read.
    QString exportDateText() const;
    QString exportFolderName() const;

    // The last restore report of the current export (its report line, else its ledger), read
    // off the main thread.
    Q_INVOKABLE void refreshReport();

    // --- Restoring ---

    // The messages of a choice that can be restored, and how many cannot for want of metadata
    // (no record, or no account in it).
    struct RestoreChoice {
        QList<Cleanup::LedgerRow> rows;
        int noMeta = 0;
    };
    // Any thread: the restore rows of `paths` in the export `root`, each with its latest ledger
    // status ("restored" when the ledger never had it).
    static RestoreChoice restoreChoice(const QString& root, const QStringList& paths);
    // Why a restore the user confirmed did not start: the window shows another export by then,
    // or a restore or another task of the program runs.
    enum class Refusal { otherExport, busy };
    // Hands the messages `paths` of the export `root` to the restore run, their rows made off
    // the main thread. Nothing without paths; refused, with `refused` told why, unless `root` is
    // the export shown and the restore run takes them.
    void restore(const QString& root, const QStringList& paths,
                 std::function<void(Refusal)> refused = {});

    ArchiveResultList* resultList() const { return results_; }
    ArchiveFolderList* folderList() const { return folders_; }

signals:
    // Every assignment of a published property, equal values included.
    void changed();
    void summaryChanged();
    void resultLineChanged();
    void termsChanged();

private:
    using ExportRefs = QList<ExportRef>;
    using OptionalRef = std::optional<ExportRef>;
    using OptionalText = std::optional<QString>;
    using Rows = QList<MailIndex::Row>;
    using OptionalStats = std::optional<MailIndex::Stats>;
    using OptionalLoaded = std::optional<Loaded>;
    using OptionalCount = std::optional<qint64>;
    using OptionalReport = std::optional<RestoreReport::Entry>;
    using Paths = QSet<QString>;

    // Published state, in the order the window meets it.
    DOVANE_PROPERTY(ExportRefs, exports, setExports, {})
    DOVANE_PROPERTY(OptionalRef, current, setCurrent, std::nullopt)
    DOVANE_PROPERTY(QString, query, setQuery, {})
    DOVANE_PROPERTY(QString, activeQuery, setActiveQuery, {})
    DOVANE_PROPERTY(OptionalText, folder, setFolder, std::nullopt)
    DOVANE_PROPERTY(ArchiveDatePreset, preset, setPreset, ArchiveDatePreset::any)
    DOVANE_PROPERTY(QDateTime, customFrom, setCustomFrom, {})
    DOVANE_PROPERTY(QDateTime, customTo, setCustomTo, {})
    DOVANE_PROPERTY(bool, onlyAttachments, setOnlyAttachments, false)
    // Every assignment brings the result list to the new rows.
    DOVANE_PROPERTY_OWN_SETTER(Rows, rows, setRows, {})
    DOVANE_PROPERTY(bool, hasMore, setHasMore, false)
    DOVANE_PROPERTY(bool, searching, setSearching, false)
    // The totals and the collapsed folders make the folder tree again.
    DOVANE_PROPERTY_OWN_SETTER(OptionalStats, stats, setStats, std::nullopt)
    DOVANE_PROPERTY(bool, indexing, setIndexing, false)
    DOVANE_PROPERTY(int, indexDone, setIndexDone, 0)
    DOVANE_PROPERTY(int, indexTotal, setIndexTotal, 0)
    DOVANE_PROPERTY(bool, unavailable, setUnavailable, false)
    DOVANE_PROPERTY(OptionalText, selectedPath, setSelectedPath, std::nullopt)
    DOVANE_PROPERTY(OptionalLoaded, loaded, setLoaded, std::nullopt)
    DOVANE_PROPERTY(bool, readError, setReadError, false)
    // Why the selected message could not be read, in words; empty while it could.
    DOVANE_PROPERTY(QString, readProblem, setReadProblem, {})
    DOVANE_PROPERTY(bool, showSidebar, setShowSidebar, true)
    DOVANE_PROPERTY(OptionalCount, matchCount, setMatchCount, std::nullopt)
    DOVANE_PROPERTY(bool, reportOpen, setReportOpen, true)
    DOVANE_PROPERTY(OptionalReport, restoreReport, setRestoreReport, std::nullopt)
    DOVANE_PROPERTY_OWN_SETTER(Paths, collapsed, setCollapsed, {})

    Q_PROPERTY(QString summary READ summary NOTIFY summaryChanged)
    Q_PROPERTY(QString resultLine READ resultLine NOTIFY resultLineChanged)
    Q_PROPERTY(QStringList terms READ terms NOTIFY termsChanged)
    Q_PROPERTY(ArchiveResultList* resultList READ resultList CONSTANT)
    Q_PROPERTY(ArchiveFolderList* folderList READ folderList CONSTANT)

private:
    // The token of the only index build that may still report; the build queue reads it.
    struct BuildToken {
        std::mutex lock;
        int value = 0;
        int advance();
        int read();
    };

    // The known exports, and where the export shown is by now: at a place it was moved to, or
    // none when it was forgotten (deleted through the program).
    struct KnownNow {
        ExportRefs known;
        std::optional<QString> shown; // the export shown when they were read
        std::optional<QString> currentAt;
    };
    void fetchKnownExports(std::function<void(const KnownNow&)> then);
    void applyKnownExports(ExportRefs known);
    // Follows the export shown to where it was moved, or away when it was forgotten; whether
    // another export is shown now.
    bool followCurrent(const KnownNow& now);
    // Nothing shown: no export, list, selection or totals.
    void clearCurrent();
    // Fresh filters, list, selection and totals.
    void resetView();
    // `followed`: the export shown was just followed to its new place.
    void finishPrepare(const std::optional<QString>& preferredRoot,
                       const std::optional<QString>& query, bool followed);
    void acceptPicked(const QString& root);

    void buildProgress(int token, qint64 done, qint64 total);
    void buildEnded(int token, bool changed);
    // Searches again from the first row, listing at least `length` rows.
    void requery(qsizetype length);
    // The next page's rows not listed yet, added at the end (a page costs its own rows only).
    void appendRows(const Rows& next);

    void cancelPendingSearch() { pendingSearch_ = 0; }
    void watchDerivedTexts();
    void updateSummary();
    void updateResultLine();
    // The words of the search whose answer the list now shows.
    void updateTerms(const QString& answered);

    bool hidden_ = false; // closed since it was last shown: no index build starts
    int gen_ = 0;         // generation of the list: every reload takes a new one
    // The newest generation, for the query queue to skip pages whose answers would be dropped.
    std::shared_ptr<std::atomic<int>> latestGen_ = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<BuildToken> buildToken_ = std::make_shared<BuildToken>();
    int pendingSearch_ = 0; // the scheduled search's number; 0 when none waits
    int searchCalls_ = 0;
    QDateTime lastLiveRefresh_; // invalid: the distant past
    bool loadingMore_ = false;
    std::unordered_set<std::string> listedPaths_; // the paths of `rows`
    int exportsRequest_ = 0;                      // the newest reading of the known exports
    int pickRequest_ = 0;                         // the newest folder picked by hand
    QString reportRoot_;                          // the export `restoreReport` belongs to
    std::function<QString(const QString&)> accountName_ = [](const QString& a) { return a; };
    QString summary_;
    QString resultLine_;
    QStringList terms_;
    ArchiveResultList* results_;
    ArchiveFolderList* folders_;
    // Last, so that they are gone (their running jobs ended) before anything they report to.
    SerialQueue queryQueue_;
    SerialQueue buildQueue_{QThread::LowPriority};
    SerialQueue readQueue_;
};
