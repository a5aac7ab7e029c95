/*
 * Runs in two passes over the configuration. The first collects the pending rows and adds up their
 * messages, so that progress has its total before any work starts; the second labels rule by rule,
 * recording each run and marking its row applied before going on to the next. One mailbox object
 * serves both passes and is saved at the end.
 */
#include "standin/ApplyMode.h"

#include "foundation/History.h"
#include "foundation/Tables.h"
#include "standin/ClientGate.h"
#include "standin/Labeling.h"
#include "standin/LabelingModes.h"
#include "standin/MailboxRoot.h"
#include "standin/ProgressFile.h"
#include "standin/RuleTally.h"
#include "standin/RunRecords.h"

#include <QElapsedTimer>

namespace {

// The row's own label wins, then the folder's path; the raw id is the last resort when the folder
// is gone.
QString shownFolder(const ConfigRow& row, const Mailbox::Folder* folder) {
    if (!row.label.isEmpty()) return row.label;
    return folder ? folder->pathText() : row.fid;
}

} // namespace

QString applyMode(const QStringList& arguments) {
    const QString root = mailboxRoot();
    if (const auto refusal = clientRefusal(root)) return *refusal;
    Mailbox box(root);
    undoLeftover(box);
    const QList<ConfigRow> rows = Config::read();
    if (rows.isEmpty()) return QStringLiteral("ERR\tno-config");

    QList<ConfigRow> pending;
    qint64 total = 0;
    for (const ConfigRow& row : rows) {
        if (!row.pending) continue;
        pending.append(row);
        // A row whose folder is gone adds nothing to the total, as the second pass skips it
        // without a progress step.
        if (RuleTally::folderOf(box, row)) total += RuleTally::of(box, row).scanned;
    }
    ProgressFile progress(arguments.value(0), total);
    // Taken once, so all the rules of this run share the same stamp in their records.
    const QString stamp = History::stamp();
    QString lines;
    qint64 labeled = 0;
    for (const ConfigRow& row : pending) {
        const Mailbox::Folder* folder = RuleTally::folderOf(box, row);
        if (!folder) {
            lines += Tables::row({"E", shownFolder(row, folder), "not found", row.acc});
            History::append(QStringLiteral("warn"), QStringLiteral("folder-gone"),
                            shownFolder(row, folder));
            continue;
        }
        // Must be taken before labeling, since "had it already" and "found" describe the state
        // this rule started from.
        const RuleTally::Tally before = RuleTally::of(box, row);
        QElapsedTimer took;
        took.start();
        const qint64 added = Labeling::labelRule(
            box, row, [&](const Mailbox::Folder& f) { progress.step(f.pathText()); });
        RunRecords::appendRun(
            {stamp, row.fid, row.acc, row.value, added, took.elapsed() / 1000, "apply"});
        RunRecords::markApplied(row.key(), stamp);
        labeled += added;
        // With 10 found, 3 labeled before and 5 added, 2 were missed. The floor of zero covers a
        // rule that added more than the tally left open.
        const qint64 missed = std::max<qint64>(0, before.found - before.had - added);
        lines += Tables::row({"R", shownFolder(row, folder), QString::number(added),
                              QString::number(missed), row.acc, QString::number(before.had),
                              QString::number(before.found), before.labels.join(u',')});
    }
    progress.flush();
    // The labels are stored already; this only folds the run's appended rows into the table.
    box.save();
    // With no pending rows the answer is still "OK" with 0, but the history gets no entry.
    if (!pending.isEmpty()) History::append(QStringLiteral("apply"), QString::number(labeled));
    return QStringLiteral("OK\t%1\n").arg(labeled) + lines;
}
