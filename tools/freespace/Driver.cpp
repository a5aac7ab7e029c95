/*
 * Carries out the terminal commands on the free-space controller and prints each result as it
 * becomes known. The controller reports its progress through signals, so a command starts a job
 * and then blocks in waitFor() until the state it needs is reached. run() builds on review(): it
 * goes on only when that returned 0, and it then answers the confirmation through ConsoleAlerts.
 * purge() and restore() skip the review and take their work from each export's ledger.
 */
#include "tools/freespace/Driver.h"

#include "foundation/ExportLocations.h"
#include "foundation/Texts.h"
#include "freespace/CleanupFiles.h"
#include "freespace/RestoreRun.h"
#include "tools/freespace/ConsoleAlerts.h"

#include <QEventLoop>

#include <cstdio>

namespace Driver {
namespace {

// Runs the event loop until `done` holds, checking it after every signal of `object`'s `signal`.
template <class Object, class Signal, class Done>
void waitFor(Object* object, Signal signal, Done done) {
    // The loop is also the connection's context object, so the connection ends with this wait and
    // the captured references are not used after it.
    QEventLoop loop;
    QObject::connect(object, signal, &loop, [&] {
        if (done()) loop.quit();
    });
    // The condition may already hold, its signal sent before the connection was made. Entering the
    // loop then could wait for a signal that does not come again.
    if (!done()) loop.exec();
}

} // namespace

void print(const QString& name, const QString& value) {
    const QByteArray line = (name + u' ' + value + u'\n').toUtf8();
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    // Flushed line by line, so that what was printed is out even if the process is killed right
    // after.
    std::fflush(stdout);
}

void print(const QString& name, qint64 value) {
    print(name, QString::number(value));
}

QStringList roots() {
    QStringList out;
    for (const CleanupModel::ExportRef& e : CleanupModel::knownExports())
        out.append(e.root);
    return out;
}

int review(CleanupModel& cleanup) {
    // The window's own review: settling interrupted runs, planning, the mail client's presence.
    bool reviewed = false;
    cleanup.review({}, [&] { reviewed = true; });
    // Two ways to end: the callback ran, or the controller stopped being busy without calling it.
    // The second is the failure reported below.
    waitFor(&cleanup, &CleanupModel::busyChanged, [&] { return reviewed || !cleanup.busy(); });
    if (!reviewed) {
        print(QStringLiteral("error"), cleanup.error().value_or(QStringLiteral("no review")));
        return 1;
    }
    if (cleanup.message()) print(QStringLiteral("message"), *cleanup.message());
    print(QStringLiteral("exports"), roots().size());
    print(QStringLiteral("eligible"), cleanup.picked().chosen.size());
    print(QStringLiteral("kept"), cleanup.picked().keptTotal());
    print(QStringLiteral("excluded"), cleanup.plan() ? cleanup.plan()->excluded.size() : 0);
    return 0;
}

int run(CleanupModel& cleanup, bool yes) {
    if (const int status = review(cleanup)) return status;
    // Registers itself as the answerer when built and unregisters when destroyed, so it has to
    // exist before confirmAndRun() asks its question.
    const ConsoleAlerts alerts(yes);
    std::optional<bool> started;
    // Connected before confirmAndRun(), because the question is answered at once and the signal
    // may come during that call. It also precedes waitFor()'s connection: Qt calls slots in
    // connection order, so `started` is set by the time the condition is checked.
    QObject::connect(&cleanup, &CleanupModel::runAnswered, [&](bool s) { started = s; });
    cleanup.confirmAndRun();
    waitFor(&cleanup, &CleanupModel::runAnswered, [&] { return started.has_value(); });
    if (!*started) {
        print(QStringLiteral("started"), 0);
        if (cleanup.error()) print(QStringLiteral("error"), *cleanup.error());
        return 1;
    }
    waitFor(&cleanup, &CleanupModel::stageChanged,
            [&] { return cleanup.stage() == CleanupModel::Stage::done; });
    const Cleanup::Outcome outcome = cleanup.outcome().value_or(Cleanup::Outcome{});
    print(QStringLiteral("deleted"), outcome.deleted);
    print(QStringLiteral("failed"), outcome.failed);
    print(QStringLiteral("skipped"), outcome.skipped.size());
    print(QStringLiteral("cancelled"), outcome.cancelled ? 1 : 0);
    print(QStringLiteral("movable"), cleanup.movedCount());
    // Messages whose removal the mail client could not confirm wait for the next review.
    qsizetype pending = 0;
    for (const QString& root : roots())
        for (const Cleanup::LedgerRow& row : Cleanup::readLatest(root))
            pending += row.status == Cleanup::Status::pending ? 1 : 0;
    print(QStringLiteral("pending"), pending);
    if (cleanup.error()) print(QStringLiteral("error"), *cleanup.error());
    // Reads as (error or pending) ? 2 : 0, so a single pending row gives 2 even when no error is
    // set.
    return cleanup.error() || pending > 0 ? 2 : 0;
}

int purge(CleanupModel& cleanup) {
    const CleanupModel::AccountInfo accounts = CleanupModel::fetchAccountInfo();
    CleanupModel::RootIds byRoot;
    for (const QString& root : roots()) {
        QSet<QString> moved;
        // Just the rows whose latest status is deleted are offered; purgeable() then narrows them
        // by account type and server.
        for (const Cleanup::LedgerRow& row : Cleanup::readLatest(root))
            if (row.status == Cleanup::Status::deleted) moved.insert(row.meta.outlookID);
        const QStringList ids = CleanupModel::purgeable(root, moved, accounts.types,
                                                        accounts.servers, cleanup.purgeOtherOn());
        if (!ids.isEmpty()) byRoot.insert(root, ids);
    }
    cleanup.purge(byRoot);
    waitFor(&cleanup, &CleanupModel::busyChanged, [&] { return !cleanup.busy(); });
    // Counts messages, not exports: two roots with 3 and 2 ids print "asked 5".
    print(QStringLiteral("asked"), [&] {
        qsizetype n = 0;
        for (const QStringList& ids : std::as_const(byRoot))
            n += ids.size();
        return n;
    }());
    print(QStringLiteral("message"), cleanup.message().value_or(QString()));
    if (!cleanup.error()) return 0;
    // An export it could not purge, or messages the mail client did not answer for.
    print(QStringLiteral("error"), *cleanup.error());
    return 2;
}

int restore(const QString& folder) {
    const QString root = ExportLocations::normalize(folder);
    // No value means the ledger could not be read, which ends with status 2. A ledger that was
    // read but has nothing to restore prints "rows 0" and ends with 0.
    const std::optional<QHash<QString, Cleanup::LedgerRow>> last = Cleanup::tryReadLatest(root);
    if (!last) {
        print(QStringLiteral("error"),
              AT(QStringLiteral("ar.restore.ledger"), {{QStringLiteral("p"), root}}));
        return 2;
    }
    QList<Cleanup::LedgerRow> rows;
    for (const Cleanup::LedgerRow& row : *last)
        if (Cleanup::countsAsRemoved(row.status)) rows.append(row);
    RestoreRun& restore = RestoreRun::shared();
    print(QStringLiteral("rows"), rows.size());
    if (rows.isEmpty()) return 0;
    if (!restore.start(root, rows)) return 1;
    waitFor(&restore, &RestoreRun::phaseChanged,
            [&] { return restore.phase() == RestoreRun::Phase::finished; });
    print(QStringLiteral("left"), restore.leftCount());
    print(QStringLiteral("problems"), restore.hadProblems() ? 1 : 0);
    print(QStringLiteral("result"), restore.resultText());
    restore.close();
    // Stopped, kept out, or left rows behind: not everything asked for came back.
    return restore.hadProblems() || restore.stopped() || restore.leftCount() > 0 ? 2 : 0;
}

} // namespace Driver
