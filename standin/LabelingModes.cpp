#include "standin/LabelingModes.h"

#include "foundation/Config.h"
#include "foundation/History.h"
#include "foundation/Paths.h"
#include "foundation/State.h"
#include "standin/ClientGate.h"
#include "standin/Labeling.h"
#include "standin/MailboxRoot.h"
#include "standin/RuleTally.h"
#include "standin/RunRecords.h"

#include <QElapsedTimer>
#include <QFile>

qint64 undoLeftover(Mailbox& box) {
    if (!QFile::exists(Paths::inflight())) return 0;
    const Labeling::Undone undone = Labeling::undoJournal(box);
    History::append(QStringLiteral("warn"), QStringLiteral("recovered"), undone.folder);
    return undone.messages;
}

namespace {

// Enabled rules with a label whose folder the mailbox still holds under the rule's account.
QList<ConfigRow> usableRules(const Mailbox& box) {
    QList<ConfigRow> usable;
    for (const ConfigRow& row : Config::read()) {
        if (!row.enabled || row.value.trimmed().isEmpty() || !RuleTally::folderOf(box, row))
            continue;
        usable.append(row);
    }
    return usable;
}

} // namespace

QString silentMode(const QStringList&) {
    const QString root = mailboxRoot();
    if (const auto refusal = clientRefusal(root)) return *refusal;
    Mailbox box(root);
    // A journal left behind would be overwritten by this run's; its folder is put back first
    // and labeled again whole below.
    undoLeftover(box);
    const QList<ConfigRow> rules = usableRules(box);
    if (rules.isEmpty()) return QStringLiteral("ERR\tno-config");

    const QString stamp = History::stamp();
    qint64 total = 0;
    for (const ConfigRow& rule : rules) {
        QElapsedTimer took;
        took.start();
        const qint64 added = Labeling::labelRule(box, rule);
        RunRecords::appendRun(
            {stamp, rule.fid, rule.acc, rule.value, added, took.elapsed() / 1000, "auto"});
        RunRecords::markApplied(rule.key(), stamp);
        total += added;
    }
    // The labels are stored already; this only folds the run's appended rows into the table.
    box.save();
    if (total > 0)
        History::append(QStringLiteral("auto"), QString::number(total), {}, {},
                        RunRecords::accountsText(rules));
    State::set(QStringLiteral("lastAuto"), stamp);
    return QStringLiteral("OK\t%1").arg(total);
}

QString recoverMode(const QStringList&) {
    const QString root = mailboxRoot();
    if (const auto refusal = clientRefusal(root)) return *refusal;
    Mailbox box(root);
    const qint64 undone = undoLeftover(box);
    if (QFile::exists(Paths::inflight())) return QStringLiteral("ERR\tother\tjournal");
    return QStringLiteral("OK\t%1").arg(undone);
}
