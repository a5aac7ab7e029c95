/*
 * Confirms and carries out the move of picked messages to Deleted Items, then offers what may be
 * purged. The confirmation leads to run(), which fixes its inputs on the main thread and hands
 * them to a worker. The worker writes a run record first, works root by root, writes the history
 * and closes the record; endRun then publishes the result. The stop flag is shared by both
 * threads, and progress is posted to the main thread. After a restore, the ledgers are read again
 * to see whether the finished run still stands.
 */
#include "freespace/CleanupModel.h"

#include "engine/Awake.h"
#include "export/ExportAccounts.h"
#include "foundation/ErrorLog.h"
#include "foundation/History.h"
#include "foundation/Log.h"
#include "foundation/Paths.h"
#include "foundation/State.h"
#include "foundation/Texts.h"
#include "freespace/CleanupDialogs.h"
#include "freespace/CleanupFiles.h"
#include "freespace/EngineGateway.h"
#include "freespace/RemovalRun.h"
#include "freespace/RunRecord.h"
#include "platform/OffMain.h"

#include <QFileInfo>
#include <QLocale>
#include <QPointer>

#include <utility>

// Carries the worker's results to endRun. byRoot holds only the moved ids that may be purged,
// while the outcomes in roots hold all moved ids.
struct CleanupModel::RunEnd {
    Cleanup::Outcome total;
    bool failed = false;     // a root's ledger or write-ahead log could not be written or verified
    bool unrecorded = false; // the run's record could not be written: nothing was done
    RootIds byRoot;
    struct Root {
        QString root;
        Cleanup::Outcome outcome;
        QString accounts; // the export's account folders, for its history line
    };
    QList<Root> roots; // in processing order
};

namespace {

constexpr int kRunBatch = 25;

// The count with thousands grouping as English writes it, and its noun.
QString groupedCount(qint64 n) {
    return QLocale(QLocale::English).toString(n) + u' ' +
           AT(n == 1 ? QStringLiteral("ch.message1") : QStringLiteral("ch.messages"));
}

// Names the folder when there is one root, and otherwise gives only their number.
QString destination(const QStringList& roots) {
    if (roots.size() == 1)
        return AT(QStringLiteral("cl.dest.one"), {{"p", CleanupModel::displayPath(roots[0])}});
    return AT(QStringLiteral("cl.dest.many"), {{"n", CleanupModel::number(roots.size())}});
}

// A history line that cannot be written is logged and the work goes on.
void remember(const QString& type, const QString& a, const QString& b = {}, const QString& c = {},
              const QString& account = {}) {
    if (!History::append(type, a, b, c, account))
        Log::i(QStringLiteral("Istoricul nu a putut fi scris: ") + type + u' ' + c);
}

} // namespace

// Closes a run in a fixed order: mark the record, append the history lines, remove the record. The
// history's size is taken before the first append, so it marks where this run's lines begin.
// Removing the record last means that a program ending midway still leaves it for the next start
// to find.
void CleanupModel::rememberRun(const QList<Cleanup::RunRecord::Root>& record,
                               const QList<RootResult>& roots, bool cancelled) {
    if (!Cleanup::RunRecord::markHistory(record, QFileInfo(Paths::history()).size(), cancelled))
        Log::i(QStringLiteral("Evidența rulării de eliberare nu a putut fi completată"));
    for (const RootResult& r : roots)
        remember(QStringLiteral("cleanup"), QString::number(r.deleted), QString::number(r.failed),
                 r.root, r.accounts);
    if (cancelled) remember(QStringLiteral("canceled"), QStringLiteral("cleanup"));
    endRecord();
}

void CleanupModel::endRecord() {
    // The run is in its history now: a later start finds nothing of it to record.
    if (!Cleanup::RunRecord::end())
        Log::i(QStringLiteral("Evidența rulării de eliberare nu a putut fi ștearsă"));
}

// Splits the messages by root, keeping the order of first appearance. Messages with roots A, B, A
// give group A with the first and third and group B with the second. Those without a known root
// are left out.
QList<CleanupModel::RootGroup> CleanupModel::groupByRoot(const QList<Cleanup::Candidate>& chosen,
                                                         const QHash<QString, QString>& rootOf) {
    QList<RootGroup> groups;
    QHash<QString, qsizetype> at;
    for (const Cleanup::Candidate& c : chosen) {
        const auto root = rootOf.constFind(c.meta.outlookID);
        if (root == rootOf.constEnd()) continue;
        auto slot = at.constFind(*root);
        if (slot == at.constEnd()) {
            // The map keeps an index rather than a pointer, because appending to groups may move
            // its elements.
            slot = at.insert(*root, groups.size());
            groups.append({*root, {}});
        }
        groups[*slot].candidates.append(c);
    }
    return groups;
}

// Enters the review stage with a plan made elsewhere. The root maps are set before setPlan, whose
// recompute changes the picked set that is read together with them.
void CleanupModel::reviewPlanned(const Cleanup::MultiPlan& mp, const AccountMap& types,
                                 const AccountMap& servers) {
    accountTypesSeen_ = types;
    accountServersSeen_ = servers;
    rootOf_ = mp.rootOf;
    held_ = mp.held;
    setPlan(mp.plan);
    setLegacyCount(int(mp.legacyRoots.size()));
    setChoice(FreeSelection{});
    setStage(Stage::review);
}

// Asks for consent and starts the run. The dialogs answer through callbacks, so the outcome is
// told by runAnswered: true only if the run started, false on a refusal, an empty choice or a
// changed one.
void CleanupModel::confirmAndRun() {
    const qsizetype n = picked().chosen.size();
    QStringList roots;
    for (const RootGroup& g : groupByRoot(picked().chosen, rootOf_))
        roots.append(g.root);
    // The roots can be empty although messages are picked, when none of their ids is in rootOf_.
    if (n <= 0 || roots.isEmpty()) {
        emit runAnswered(false);
        return;
    }
    const QString dest = destination(roots);
    QString text = AT(QStringLiteral("cl.confirm.text"), {{"dest", dest}});
    // The extra paragraph is shown until the user has once confirmed a removal; go() stores that
    // below.
    if (State::get(QStringLiteral("cleanupBackupAck")) != u"1")
        text += QStringLiteral("\n\n") + AT(QStringLiteral("cl.confirm.single"), {{"dest", dest}});
    const QString title = AT(QStringLiteral("cl.confirm.title"),
                             {{"c", groupedCount(n)}, {"s", size(picked().bytes)}});
    const QString yes = AT(QStringLiteral("cl.confirm.yes"));
    const QString cancel = AT(QStringLiteral("cl.cancel"));
    const QPointer<CleanupModel> self(this);

    // The answers come later: the model may be gone or busy by then, which run() checks again,
    // or the choice may have changed, which the user did not confirm.
    const auto go = [self, n] {
        if (!self) return;
        if (self->picked().chosen.size() != n) {
            emit self->runAnswered(false);
            return;
        }
        if (!State::set(QStringLiteral("cleanupBackupAck"), QStringLiteral("1")))
            Log::i(QStringLiteral("Confirmarea copiei de rezervă nu a putut fi salvată"));
        self->run();
        // run() returns nothing and may decline, for example when the model is busy. It sets the
        // running stage before returning, so the stage tells whether it started.
        emit self->runAnswered(self->stage() == Stage::running);
    };
    const auto refused = [self] {
        if (self) emit self->runAnswered(false);
    };
    CleanupDialogs::confirm(title, text, yes, cancel, [=](bool confirmed) {
        if (!confirmed) return refused();
        // Below the threshold one confirmation is enough. From exactly typedThreshold upwards the
        // user must also type the count.
        if (n < typedThreshold) return go();
        const QString count = QString::number(n);
        CleanupDialogs::confirmTyped(AT(QStringLiteral("cl.type.title"), {{"n", count}}),
                                     AT(QStringLiteral("cl.type.text")), count, yes, cancel, count,
                                     [=](bool typed) { typed ? go() : refused(); });
    });
}

// A factory set on the model takes precedence, and keep is then not passed on. The default gateway
// uses trash, so a run moves messages to Deleted Items and purging remains a separate step.
std::shared_ptr<Cleanup::OutlookGateway>
CleanupModel::runGateway(const Cleanup::Filters& keep) const {
    if (makeGateway_) return makeGateway_();
    auto gateway = std::make_shared<EngineGateway>(Cleanup::DeleteMode::trash);
    gateway->filters = keep;
    return gateway;
}

void CleanupModel::run() {
    const QList<Cleanup::Candidate> chosen = picked().chosen;
    // Checked again here because the confirmation may be answered long after it was asked.
    if (chosen.isEmpty() || busy() || stage() == Stage::running || !removalAllowed()) return;
    const AccountMap types = accountTypesSeen_; // nothing changes them while the run is busy
    const AccountMap servers = accountServersSeen_;
    const bool otherOn = purgeOtherOn();
    const QList<RootGroup> groups = groupByRoot(chosen, rootOf_);
    if (groups.isEmpty()) return;

    stop_ = std::make_shared<Cleanup::StopFlag>(); // a stop asked before this run counts not
    const int total = int(chosen.size());
    setStage(Stage::running);
    beginJob();
    setDone(0);
    setTotal(total);
    setOutcome(std::nullopt);
    setError(std::nullopt);
    Awake::begin(QStringLiteral("Free up Dovane în curs"));

    // The work holds only what it shares with no one, and the flag: the controller may be gone
    // before it ends.
    const QPointer<CleanupModel> self(this);
    // Everything is captured by value on the main thread, including a gateway built from the
    // current filters. Later changes in the model do not reach a run already under way.
    const auto work = [self, groups, total, types, servers, otherOn, stop = stop_,
                       gateway = runGateway(filters())]() {
        RunEnd end;
        // A run cut short before this one is recorded first: its record makes way for this one's.
        settleCutRun(*gateway, true);
        QStringList roots;
        for (const RootGroup& group : groups)
            roots.append(group.root);
        // The record must exist before the first message is touched; without it a cut run could
        // not be found later. If it cannot be written, the run ends here having moved nothing.
        const std::optional<QList<Cleanup::RunRecord::Root>> record =
            Cleanup::RunRecord::begin(roots);
        if (!record) {
            Log::i(QStringLiteral("Evidența rulării de eliberare nu a putut fi scrisă"));
            end.unrecorded = true;
            return end;
        }
        int offset = 0;
        for (const RootGroup& group : groups) {
            // Catches a stop asked between two roots. One asked during a root reaches execute
            // through its callback.
            if (stop->isSet()) {
                end.total.cancelled = true;
                break;
            }
            const Cleanup::Execution e = Cleanup::execute(
                group.root, group.candidates, *gateway, kRunBatch, true,
                [&] { return !stop->isSet(); },
                [self, offset, total](int done, int) {
                    // execute counts within one root, so the candidates of earlier roots are
                    // added. With 40 in the first root, the fifth message of the second shows as
                    // 45.
                    platform::onMain([self, done = offset + done, total] {
                        if (!self) return;
                        self->setDone(done);
                        self->setTotal(total);
                    });
                });
            // What the root's earlier batches did counts, also when a later one failed.
            offset += int(group.candidates.size());
            // A root that fails before any batch counts gets no entry, hence no history line and
            // no purgeable ids. Its outcome is still merged into the total.
            if (!e.error || e.outcome.batches > 0)
                end.roots.append(
                    {group.root, e.outcome, ExportAccounts::fromDisk(group.root).join(", ")});
            end.total.merge(e.outcome);
            // The first failing root ends the run and later roots are left untouched. A stop for
            // content below ends it too, but without marking it as failed.
            if (e.error) {
                end.failed = true;
                break;
            }
            if (e.outcome.stoppedForContent) break;
        }
        // The purgeable ids are worked out from the ledgers only after the loop, when the roots
        // have been processed.
        for (const RunEnd::Root& r : std::as_const(end.roots)) {
            const QStringList& moved = r.outcome.deletedIDs;
            const QStringList ids = purgeable(r.root, QSet<QString>(moved.cbegin(), moved.cend()),
                                              types, servers, otherOn);
            if (!ids.isEmpty()) end.byRoot.insert(r.root, ids);
        }
        // Written here, off the main thread and before the next run can begin, also when the
        // controller is gone by now.
        if (!end.total.contentAlerts.isEmpty() &&
            !ErrorLog::note(QStringLiteral("DV-501"), end.total.contentAlerts.first().folder))
            Log::i(QStringLiteral("Codul DV-501 nu a putut fi notat"));
        QList<RootResult> lines;
        for (const RunEnd::Root& r : std::as_const(end.roots))
            lines.append({r.root, r.outcome.deleted, r.outcome.failed, r.accounts});
        // Also called when no root was processed. A stop before the first one then leaves just the
        // "canceled" line and still closes the record.
        rememberRun(*record, lines, end.total.cancelled);
        return end;
    };
    // Posted after every progress post of the same thread, so `done` never changes afterwards.
    platform::offMain(nullptr, work, [self](const RunEnd& end) {
        // The work was started without an owning object, so this runs even when the model is gone.
        // Awake::end must still be called then, to match the begin in run().
        if (self)
            self->endRun(end);
        else
            Awake::end();
    });
}

// Publishes the result on the main thread. Where several errors apply the last one set is shown,
// so a content alert takes the place of a failed root's message.
void CleanupModel::endRun(const RunEnd& end) {
    setOutcome(end.total);
    if (end.failed) setError(AT(QStringLiteral("cl.err.run")));
    if (end.unrecorded)
        setError(AT(QStringLiteral("cl.err.record"),
                    {{QStringLiteral("p"), displayPath(Cleanup::RunRecord::path())}}));
    if (!end.total.contentAlerts.isEmpty())
        setError(contentAlertText(end.total.contentAlerts.first()));
    setMovedByRoot(end.byRoot);
    // Keeps all ids this run moved, not only the purgeable ones, so that restoreEnded can
    // recognise them in the ledgers.
    runMoved_.clear();
    for (const RunEnd::Root& r : end.roots)
        if (!r.outcome.deletedIDs.isEmpty()) runMoved_.insert(r.root, r.outcome.deletedIDs);
    setStage(Stage::done);
    endJob();
    Awake::end();
    noteRecordsChanged();
}

// Only raises the flag. The worker sees it at its next check, so the run ends a little later and
// through endRun as usual.
void CleanupModel::stop() {
    stop_->set();
}

// Counts the ids in movedByRoot(), that is, those that may be purged, which can be fewer than the
// run moved.
int CleanupModel::movedCount() const {
    qsizetype n = 0;
    for (const QStringList& ids : movedByRoot())
        n += ids.size();
    return int(n);
}

// Returns the rows of the given ids whose latest state is still deleted, so messages since
// restored or purged drop out. With no ids the ledger is not read at all.
QList<Cleanup::LedgerRow> CleanupModel::stillMoved(const QString& root, const QSet<QString>& ids) {
    QList<Cleanup::LedgerRow> rows;
    if (ids.isEmpty()) return rows;
    for (Cleanup::LedgerRow& row : Cleanup::readLatest(root))
        if (row.status == Cleanup::Status::deleted && ids.contains(row.meta.outlookID))
            rows.append(std::move(row));
    return rows;
}

// Narrows the rows still in the deleted state to accounts where purging is allowed. It uses only
// its arguments, which lets the worker call it without the model.
QStringList CleanupModel::purgeable(const QString& root, const QSet<QString>& moved,
                                    const AccountMap& types, const AccountMap& servers,
                                    bool otherOn) {
    QStringList ids;
    for (const Cleanup::LedgerRow& row : stillMoved(root, moved))
        if (purgeAllowed(types, row.meta.account, servers, otherOn)) ids.append(row.meta.outlookID);
    return ids;
}

void CleanupModel::restoreEnded() {
    // What the mail client said it no longer holds may be back in it now.
    presence_->reset();
    noteRecordsChanged();
    // A copy, both for the worker to read and for comparing afterwards.
    const RootIds moved = runMoved_;
    if (stage() != Stage::done || moved.isEmpty()) return;
    platform::offMain(
        this,
        [moved] {
            // One restored message of the run is enough for a yes, so the search ends at the
            // first.
            for (auto it = moved.cbegin(); it != moved.cend(); ++it) {
                const QSet<QString> ids(it->cbegin(), it->cend());
                for (const Cleanup::LedgerRow& row : Cleanup::readLatest(it.key()))
                    if (row.status == Cleanup::Status::restored && ids.contains(row.meta.outlookID))
                        return true;
            }
            return false;
        },
        [this, moved](bool putBack) {
            // The user may have moved on while the ledgers were read. The flow is reset only if
            // the same finished run is still shown.
            if (putBack && stage() == Stage::done && runMoved_ == moved) resetFlow();
        });
}

// Drops the summary, which was worked out from the earlier records, before listeners are told.
void CleanupModel::noteRecordsChanged() {
    setSummary(std::nullopt);
    emit recordsChanged();
}

// Fills the template by splitting it at "{s}", putting the folder into the pieces and joining them
// with the subject. With "{s} {f}", subject Hello and folder Inbox, the pieces are "" and "
// Inbox", giving “Hello” Inbox.
QString CleanupModel::contentAlertText(const Cleanup::ContentAlert& alert) {
    const QString subject = alert.subject.isEmpty()
                                ? STR().value(QStringLiteral("cl.nosubject"), "(no subject)")
                                : QStringLiteral("“") + alert.subject + QStringLiteral("”");
    const QString folder = alert.folder.isEmpty()
                               ? STR().value(QStringLiteral("cl.nofolder"), "(no folder)")
                               : alert.folder;
    // One pass: a subject that holds "{f}" stays as it is.
    QStringList pieces = STR().value(QStringLiteral("cl.err.content"), "{s} {f}").split("{s}");
    for (QString& piece : pieces)
        piece.replace(QStringLiteral("{f}"), folder);
    return pieces.join(subject);
}
