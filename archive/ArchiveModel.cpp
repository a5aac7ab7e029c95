/*
 * Decides which export the archive window shows and resets or refills the state around it. Opening
 * the window, picking a folder and following a moved export all lead to choose(), which sets the
 * current export, clears the view and then starts the report, search, totals and index. Disk work
 * runs off the main thread, and its answer is applied after a check that the request number or the
 * export is still the same. Roots are compared as plain strings, so a folder coming from outside
 * gets its ending slash first.
 */
#include "archive/ArchiveModel.h"

#include "foundation/ExportLocations.h"
#include "foundation/Texts.h"
#include "platform/Alerts.h"
#include "platform/Clock.h"
#include "platform/OffMain.h"
#include "platform/OpenPanel.h"
#include "platform/TreeWalk.h"

#include <QFileInfo>
#include <QPointer>

#include <algorithm>

namespace {

QString withSlash(const QString& root) {
    return root.endsWith(u'/') ? root : root + u'/';
}

// Expects a root ending with a slash: "/a/Mail/" loses its last character and gives "Mail". With
// the slash left on, fileName() would be empty.
QString folderName(const QString& root) {
    return QFileInfo(root.chopped(1)).fileName();
}

// Whether a folder picked by hand is an export: MANIFEST.csv in it, or a message file anywhere
// below it. The walk ends at the first message file and never follows a link.
bool holdsExport(const QString& root) {
    // One lookup settles the common case, so the walk below is left for folders without a
    // manifest.
    if (QFileInfo::exists(root + QStringLiteral("MANIFEST.csv"))) return true;
    return TreeWalk::find(root,
                          [](const QString& rel, TreeWalk::Kind kind) {
                              return kind == TreeWalk::Kind::file &&
                                     rel.endsWith(QLatin1String(".eml"));
                          })
        .has_value();
}

} // namespace

ArchiveModel::ArchiveModel(QObject* parent)
    : QObject(parent), results_(new ArchiveResultList(this)),
      folders_(new ArchiveFolderList(this)) {
    const QDateTime now = platform::clock().now();
    const QDateTime yearAgo = now.addYears(-1);
    // The custom range starts as the past year; if the date a year back is invalid, it starts and
    // ends now.
    customFrom_ = yearAgo.isValid() ? yearAgo : now;
    customTo_ = now;
    watchDerivedTexts();
}

ArchiveModel::~ArchiveModel() {
    // A running build stops before its next file; the queues then wait for their running jobs.
    buildToken_->advance();
}

void ArchiveModel::setRows(const Rows& value) {
    if (!observable::assign(this, rows_, value, &ArchiveModel::rowsChanged)) return;
    // Rebuilt with the rows, since appendRows relies on this set to tell which paths are already
    // listed.
    listedPaths_.clear();
    for (const MailIndex::Row& r : rows_)
        listedPaths_.insert(r.path);
    results_->sync(rows_);
}

// Keeps the rows whose path is new, also within the page itself: with a and b listed, a page of b
// and c adds c alone.
void ArchiveModel::appendRows(const Rows& next) {
    Rows added;
    for (const MailIndex::Row& r : next)
        if (listedPaths_.insert(r.path).second) added.append(r);
    if (added.isEmpty()) return;
    rows_.append(added);
    // rows_ was changed without its setter, so the signal is sent by hand; the list model then
    // gets the same added rows, which keeps both in the same order.
    emit rowsChanged();
    results_->append(added);
}

void ArchiveModel::setStats(const OptionalStats& value) {
    if (observable::assign(this, stats_, value, &ArchiveModel::statsChanged))
        folders_->sync(folderTree());
}

void ArchiveModel::setCollapsed(const Paths& value) {
    if (observable::assign(this, collapsed_, value, &ArchiveModel::collapsedChanged))
        folders_->sync(folderTree());
}

std::optional<QString> ArchiveModel::root() const {
    if (!current()) return std::nullopt;
    return current()->root;
}

// Each call takes a new number, and an answer with an older one is dropped: when a second call is
// made before the first has answered, the first call's `then` never runs.
void ArchiveModel::fetchKnownExports(std::function<void(const KnownNow&)> then) {
    const int request = ++exportsRequest_;
    const std::optional<QString> shown = root();
    platform::offMain(
        this,
        [shown] {
            // currentAt starts equal to shown, which means "not moved". It becomes empty for a
            // forgotten export and a different path for a moved one.
            KnownNow now{CleanupModel::knownExports(), shown, shown};
            if (!shown) return now;
            const ExportLocations::Table places = ExportLocations::load();
            if (ExportLocations::isForgotten(*shown, places))
                now.currentAt.reset();
            else if (const QString at = ExportLocations::current(*shown, places);
                     at != ExportLocations::normalize(*shown))
                now.currentAt = at;
            return now;
        },
        [this, request, then = std::move(then)](const KnownNow& now) {
            if (request == exportsRequest_) then(now);
        });
}

bool ArchiveModel::followCurrent(const KnownNow& now) {
    // The answer describes the export shown when it was asked for; if another has been chosen
    // since, it says nothing about that one.
    if (!current() || current()->root != now.shown || now.currentAt == now.shown) return false;
    if (!now.currentAt) {
        if (now.known.isEmpty())
            clearCurrent();
        else
            choose(now.known.first(), false);
        return true;
    }
    const QString at = *now.currentAt;
    const auto known = std::find_if(now.known.cbegin(), now.known.cend(),
                                    [&](const ExportRef& e) { return e.root == at; });
    // The same messages at their new place: the search stays.
    choose(known != now.known.cend() ? *known : ExportRef{at, folderName(at)}, true);
    return true;
}

void ArchiveModel::clearCurrent() {
    stopIndex();
    // An answer still on its way belongs to the export that went.
    *latestGen_ = ++gen_;
    setCurrent(std::nullopt);
    setQuery({});
    resetView();
    // choose() leaves these to the reload it starts. No reload follows here, so the searching
    // state and the count are cleared by hand.
    setSearching(false);
    setMatchCount(std::nullopt);
    setRestoreReport(std::nullopt);
}

// Keeps the export on screen in the list even when the reading did not find it: known B and C with
// A shown gives A, B, C.
void ArchiveModel::applyKnownExports(ExportRefs known) {
    if (current() && std::none_of(known.cbegin(), known.cend(),
                                  [&](const ExportRef& e) { return e.root == current()->root; }))
        known.prepend(*current());
    setExports(known);
}

void ArchiveModel::refreshExports() {
    fetchKnownExports([this](const KnownNow& now) {
        // Following comes first: otherwise the old place of a moved export would still be current
        // and be put back at the front of the list.
        followCurrent(now);
        applyKnownExports(now.known);
    });
}

void ArchiveModel::prepare(const std::optional<QString>& preferredRoot,
                           const std::optional<QString>& query) {
    // Must be cleared before anything below calls startIndex, as no build starts while the window
    // counts as hidden.
    hidden_ = false;
    setReportOpen(true);
    fetchKnownExports([this, preferredRoot, query](const KnownNow& now) {
        // With a preferred root the shown export is about to be replaced or kept by name, so it is
        // not followed.
        const bool followed = !preferredRoot && followCurrent(now);
        applyKnownExports(now.known);
        finishPrepare(preferredRoot, query, followed);
    });
}

void ArchiveModel::finishPrepare(const std::optional<QString>& preferredRoot,
                                 const std::optional<QString>& query, bool followed) {
    if (preferredRoot) {
        const QString root = withSlash(*preferredRoot);
        // Asking again for the export already shown, without a query, keeps its list, filters and
        // selection; the index and the report are brought up to date.
        if (current() && current()->root == root && !query) {
            startIndex();
            refreshReport();
            return;
        }
        const auto known = std::find_if(exports().cbegin(), exports().cend(),
                                        [&](const ExportRef& e) { return e.root == root; });
        if (known != exports().cend()) {
            choose(*known, query.has_value());
        } else {
            const ExportRef added{root, folderName(root)};
            ExportRefs list = exports();
            list.prepend(added);
            setExports(list);
            choose(added, query.has_value());
        }
    } else if (current()) {
        // After a follow, choose() has already started the index.
        if (!followed) startIndex();
    } else if (!exports().isEmpty()) {
        choose(exports().first(), false);
    }
    if (query) {
        // choose() may have queued a search with the old text just before. This reload takes a
        // newer generation, so the earlier answer is dropped when it arrives.
        setQuery(*query);
        reload();
    }
    refreshReport();
}

void ArchiveModel::choose(const ExportRef& ref, bool keepQuery) {
    // The order matters: the steps below read current(), and reload() builds its filter from the
    // folder, dates and attachment switch that resetView() has just cleared.
    setCurrent(ref);
    if (!keepQuery) setQuery({});
    resetView();
    refreshReport();
    reload();
    refreshStats();
    startIndex();
}

// Leaves the query and the custom dates alone; callers that want an empty query set it themselves.
void ArchiveModel::resetView() {
    setFolder(std::nullopt);
    setPreset(ArchiveDatePreset::any);
    setOnlyAttachments(false);
    setRows({});
    setStats(std::nullopt);
    setHasMore(false);
    setSelectedPath(std::nullopt);
    setLoaded(std::nullopt);
    setReadError(false);
    setReadProblem({});
    setCollapsed({});
    setUnavailable(false);
}

void ArchiveModel::openOtherExport() {
    const QPointer<ArchiveModel> self(this);
    platform::openPanel().chooseFolder(
        AT(QStringLiteral("ar.pick.msg")), [self](const std::optional<QString>& chosen) {
            // The model may be gone by the time the panel closes, and a cancelled panel gives no
            // folder.
            if (!self || !chosen || chosen->isEmpty()) return;
            const QString root = withSlash(*chosen);
            // Looking through a large folder can take longer than the next pick, so the number
            // lets the latest pick win, for its alert as well.
            const int request = ++self->pickRequest_;
            platform::offMain(
                self, [root] { return holdsExport(root); },
                [self, root, request](bool accepted) {
                    if (request != self->pickRequest_) return;
                    if (accepted) {
                        self->acceptPicked(root);
                        return;
                    }
                    platform::Alert alert;
                    alert.style = platform::Alert::Style::informational;
                    alert.title = AT(QStringLiteral("ar.pick.bad.title"));
                    alert.text = AT(QStringLiteral("ar.pick.bad.text"));
                    alert.buttons = {AT(QStringLiteral("nav.ok"))};
                    alert.returnButton = 0;
                    platform::alerts().show(alert, [](const platform::AlertAnswer&) {});
                });
        });
}

void ArchiveModel::acceptPicked(const QString& root) {
    const auto sameRoot = [&](const ExportRef& e) { return e.root == root; };
    if (std::none_of(exports().cbegin(), exports().cend(), sameRoot)) {
        ExportRefs list = exports();
        list.prepend({root, folderName(root)});
        setExports(list);
    }
    // The root was added above when it was absent, so the search always finds an entry to
    // dereference.
    choose(*std::find_if(exports().cbegin(), exports().cend(), sameRoot), false);
}

void ArchiveModel::refreshReport() {
    if (!current()) {
        setRestoreReport(std::nullopt);
        return;
    }
    const QString root = current()->root;
    // A report of the export shown before is not left on screen while this one is read.
    if (restoreReport() && reportRoot_ != root) setRestoreReport(std::nullopt);
    platform::offMain(
        this, [root] { return RestoreReport::last(root); },
        [this, root](const OptionalReport& report) {
            // Another export may have been chosen while the report was read; its own refresh
            // brings the right one.
            if (!current() || current()->root != root) return;
            // Remembers whose report this is, so that a later refresh of the same export leaves it
            // on screen until the new answer comes.
            reportRoot_ = root;
            setRestoreReport(report);
        });
}
