/*
 * Drives a restore through the phases idle, running and finished. start() resets the totals and
 * begin() runs one pass off the main thread on copies of the state; progress and the final PassEnd
 * are posted back to the main thread. endPass() adds the pass to the totals and keeps only the
 * rows still to do, then finishPage() builds the result text and saves the report. continueRun()
 * calls begin() again on those rows without resetting the totals, and close() drops them.
 */
#include "freespace/RestoreRun.h"

#include "engine/Awake.h"
#include "export/ExportAccounts.h"
#include "foundation/History.h"
#include "foundation/Log.h"
#include "foundation/Texts.h"
#include "freespace/CleanupModel.h"
#include "freespace/EngineGateway.h"
#include "freespace/RestoreReport.h"
#include "platform/Clock.h"
#include "platform/OffMain.h"

#include <QPointer>
#include <QSet>

// What a pass hands back to the main thread. It carries its own stop flag so that the activity can
// be ended even when the RestoreRun is gone.
struct RestoreRun::PassEnd {
    Cleanup::RestoreOutcome outcome;
    int newFolders = 0;
    int accountsGone = 0;
    RestoreActivity::Flag flag;
    QString accounts; // the export's account folders, for the history line
};

namespace {

constexpr int kChunk = 25;

// Undoes the two begin calls made in begin(); must run once for each pass, whichever way it ends.
void endActivity(const RestoreActivity::Flag& flag) {
    RestoreActivity::end(flag);
    Awake::end();
}

} // namespace

RestoreRun& RestoreRun::shared() {
    static RestoreRun* run = new RestoreRun; // lives as long as the program
    return *run;
}

RestoreRun::RestoreRun(QObject* parent) : QObject(parent) {}

RestoreRun::~RestoreRun() = default;

void RestoreRun::setApp(App app) {
    app_ = std::move(app);
}

// Without a busy callback the model counts as not busy.
bool RestoreRun::modelBusy() const {
    return app_.busy && app_.busy();
}

QString RestoreRun::phaseName(const Cleanup::RestoreProgress& progress) {
    return AT(progress.phase == Cleanup::RestoreProgress::Phase::importing
                  ? QStringLiteral("ar.restore.phase.importing")
                  : QStringLiteral("ar.restore.phase.moving"));
}

bool RestoreRun::start(const QString& root, const QList<Cleanup::LedgerRow>& rows, int noMeta,
                       std::function<void()> afterwards) {
    // All refusals come before the first assignment, so a refused start leaves the previous result
    // and its rows intact.
    if (phase() != Phase::idle || modelBusy() || (rows.isEmpty() && noMeta <= 0)) return false;
    root_ = root;
    pending_ = rows;
    grand_ = int(rows.size());
    base_ = 0;
    noMeta_ = noMeta;
    acc_ = {};
    halt_ = Cleanup::Blocked::none;
    unanswered_ = false;
    newFolders_ = 0;
    accountsGone_ = 0;
    after_ = std::move(afterwards);
    setStopped(false);
    setLeftCount(0);
    setHadProblems(false);
    setResultText({});
    if (app_.setRestoring) app_.setRestoring(true);
    if (app_.present) app_.present();
    // With only messages lacking metadata there is nothing to run: the phase goes straight to
    // finished, and no history or report line is written. The callback in after_ is called only
    // from endPass().
    if (rows.isEmpty())
        finishPage();
    else
        begin();
    return true;
}

void RestoreRun::stop() {
    if (phase() != Phase::running) return;
    // The phase stays running until endPass(); the worker sees the flag when it next asks whether
    // to go on.
    setStopping(true);
    flag_->set();
}

void RestoreRun::continueRun() {
    // The totals, root and callback are kept from start(), so the next pass adds to them.
    if (phase() != Phase::finished || pending_.isEmpty() || modelBusy()) return;
    begin();
}

void RestoreRun::close() {
    if (phase() == Phase::running) return; // the pass's end would open it again
    setPhase(Phase::idle);
    setProgress(std::nullopt);
    pending_.clear();
    // The model stays marked as restoring through the finished phase too, so that the rows left
    // can still be continued; only closing releases it.
    if (app_.setRestoring) app_.setRestoring(false);
}

void RestoreRun::begin() {
    setPhase(Phase::running);
    setStopping(false);
    // A new flag for each pass: the old one may still be set from a stop and would end this pass
    // at once.
    flag_ = std::make_shared<RestoreActivity::StopFlag>();
    RestoreActivity::begin(flag_);
    Awake::begin(QStringLiteral("Restaurare Dovane în curs"));

    // Copied here because the worker must not read members that belong to the main thread.
    const QList<Cleanup::LedgerRow> rows = pending_;
    const QString root = root_;
    const int base = base_;
    const int grand = grand_;
    const Cleanup::RestoreOutcome acc = acc_;
    Cleanup::RestoreProgress start;
    start.done = base;
    start.total = grand;
    start.imported = acc.imported;
    start.movedBack = acc.movedBack;
    start.skipped = acc.skippedDuplicate;
    start.problems = Cleanup::troubles(acc);
    setProgress(start);

    const QPointer<RestoreRun> self(this);
    const RestoreActivity::Flag flag = flag_;
    // The pass counts from zero, so its figures are added to those of earlier passes. With 100
    // rows and 40 done before, a report of 10 shows as 50 of 100. The total stays that of the
    // whole restore.
    const auto report = [self, start](const Cleanup::RestoreProgress& r) {
        Cleanup::RestoreProgress p = start;
        p.done += r.done;
        p.imported += r.imported;
        p.movedBack += r.movedBack;
        p.skipped += r.skipped;
        p.problems += r.problems;
        p.phase = r.phase;
        // The worker only carries the pointer; it is tested on the main thread, where the object
        // lives.
        platform::onMain([self, p] {
            if (self) self->setProgress(p);
        });
    };
    const auto work = [root, rows, report, flag] {
        EngineGateway gateway(Cleanup::DeleteMode::trash);
        PassEnd end;
        // The last argument answers whether to go on, hence the negated flag.
        end.outcome = Cleanup::restore(root, rows, gateway, gateway, kChunk, report,
                                       [flag] { return !flag->isSet(); });
        end.newFolders = gateway.newFolders;
        end.accountsGone = gateway.accountsGone;
        end.flag = flag;
        end.accounts = ExportAccounts::fromDisk(root).join(", ");
        return end;
    };
    // The end is posted after every progress post of the pass, so no progress follows it.
    platform::offMain(nullptr, work, [self](const PassEnd& end) {
        if (self)
            self->endPass(end);
        else
            endActivity(end.flag);
    });
}

void RestoreRun::endPass(const PassEnd& end) {
    endActivity(end.flag);
    const Cleanup::RestoreOutcome& o = end.outcome;
    acc_.imported += o.imported;
    acc_.movedBack += o.movedBack;
    acc_.skippedDuplicate += o.skippedDuplicate;
    acc_.problems += o.problems;
    acc_.notVerified += o.notVerified;
    acc_.unidentified += o.unidentified;
    acc_.unrecorded += o.unrecorded;
    // A read-only ledger is not kept as a halt reason; troubleText() words that case from
    // acc_.unrecorded.
    halt_ = o.blocked == Cleanup::Blocked::readOnly ? Cleanup::Blocked::none : o.blocked;
    unanswered_ = o.unanswered;
    newFolders_ += end.newFolders;
    accountsGone_ += end.accountsGone;
    const QSet<QString> remaining(o.remaining.cbegin(), o.remaining.cend());
    QList<Cleanup::LedgerRow> left;
    // Rows are matched by message path and keep their order, so the next pass goes on in the same
    // sequence.
    for (const Cleanup::LedgerRow& row : std::as_const(pending_))
        if (remaining.contains(row.meta.path)) left.append(row);
    pending_ = left;
    // Derived from what is left rather than added up: 100 rows with 60 remaining give a base of
    // 40, whatever the outcome of those 40.
    base_ = grand_ - int(pending_.size());
    setStopped(o.stopped);
    setLeftCount(int(pending_.size()));
    // History gets this pass's own figures, while the report line saved in finishPage() holds the
    // totals so far. A failed write is logged and does not stop the page from finishing.
    if (!History::append(QStringLiteral("restore"), QString::number(o.imported + o.movedBack),
                         QString::number(Cleanup::troubles(o)), root_, end.accounts))
        Log::i(QStringLiteral("Istoricul nu a putut fi scris: restore ") + root_);
    finishPage();
    // Called last, so the callback finds the phase finished and the results in place.
    if (after_) after_();
}

// The halt reason and the missing answer describe the last pass only; the unidentified and
// unrecorded counts cover all passes. Empty when there is nothing to tell.
QString RestoreRun::troubleText() const {
    const TextArgs left{{QStringLiteral("n"), CleanupModel::number(pending_.size())},
                        {QStringLiteral("p"), CleanupModel::displayPath(root_)}};
    QStringList parts;
    if (halt_ == Cleanup::Blocked::busy) parts.append(AT(QStringLiteral("ar.restore.busy"), left));
    if (halt_ == Cleanup::Blocked::missing)
        parts.append(AT(QStringLiteral("ar.restore.missing"), left));
    if (halt_ == Cleanup::Blocked::unreadableLedger)
        parts.append(AT(QStringLiteral("ar.restore.ledger"), left));
    if (unanswered_) parts.append(AT(QStringLiteral("ar.restore.unanswered"), left));
    if (!acc_.unidentified.isEmpty())
        parts.append(AT(QStringLiteral("ar.restore.unidentified"),
                        {{QStringLiteral("n"), CleanupModel::number(acc_.unidentified.size())}}));
    if (acc_.unrecorded > 0)
        parts.append(AT(QStringLiteral("ar.restore.readOnly"),
                        {{QStringLiteral("n"), CleanupModel::number(acc_.unrecorded)}}));
    return parts.join(u' ');
}

void RestoreRun::finishPage() {
    QStringList parts;
    if (grand_ != 0) parts.append(CleanupModel::restoreText(acc_, newFolders_, accountsGone_));
    if (noMeta_ > 0)
        parts.append(
            AT(QStringLiteral("ar.restore.noMeta"), {{"n", CleanupModel::number(noMeta_)}}));
    parts.append(troubleText());
    // Empty texts are dropped so that the join leaves no stray spaces.
    parts.removeAll(QString());
    setResultText(parts.join(u' '));
    if (grand_ > 0) {
        RestoreReport::Entry entry;
        entry.time = platform::clock().now();
        // Messages without metadata count as asked for and as bad. With 100 rows, 3 such messages
        // and a stop after 40 good ones: total 103, restored 40, bad 3, left 60. A continued pass
        // saves a new line with updated totals, which then is the latest.
        entry.total = noMeta_ + grand_;
        entry.restored = acc_.imported + acc_.movedBack;
        entry.skipped = acc_.skippedDuplicate;
        entry.folders = newFolders_;
        entry.bad = Cleanup::troubles(acc_) + noMeta_;
        entry.left = pending_.size();
        if (!RestoreReport::save(root_, entry))
            Log::i(QStringLiteral("Raportul restaurării nu a putut fi scris pentru ") + root_);
    }
    // Rows left by a plain stop are not a problem in themselves; they show through stopped and
    // leftCount.
    setHadProblems(Cleanup::troubles(acc_) > 0 || accountsGone_ > 0 || noMeta_ > 0 ||
                   !troubleText().isEmpty());
    setProgress(std::nullopt);
    // Set after everything else, so whoever sees the finished phase finds the text and flags
    // filled in.
    setPhase(Phase::finished);
}
