/*
 * Reports on the mailbox without changing it: what applying the pending rules would do, and which
 * messages of a folder are the newest. Both modes check their arguments, then return any client
 * refusal before opening the mailbox. One returns its rows in the answer, the other writes them to
 * a file.
 */
#include "standin/TrialModes.h"

#include "foundation/Config.h"
#include "foundation/Files.h"
#include "foundation/TableReading.h"
#include "foundation/Tables.h"
#include "standin/ClientGate.h"
#include "standin/Faults.h"
#include "standin/MailboxRoot.h"
#include "standin/MessageHeaders.h"
#include "standin/ProgressFile.h"
#include "standin/RuleTally.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>

QString simulateMode(const QStringList& arguments) {
    if (arguments.size() < 2 || !QFileInfo(arguments[1]).isFile())
        return QStringLiteral("ERR\tother\trules");
    const QString root = mailboxRoot();
    if (const auto refusal = clientRefusal(root)) return *refusal;
    const Mailbox box(root);
    QList<ConfigRow> rows = Config::read(arguments[1]);
    rows.removeIf([](const ConfigRow& r) { return !r.pending; });
    // Built after the filter, so the total counts only pending rows; a row whose folder is gone
    // takes a step as well.
    ProgressFile progress(arguments[0], rows.size());
    QString lines;
    for (const ConfigRow& row : rows) {
        const Mailbox::Folder* folder = RuleTally::folderOf(box, row);
        const QString shown = row.label.isEmpty() && folder ? folder->pathText() : row.label;
        progress.step(shown);
        if (!folder) {
            lines += Tables::row({"E", shown, "not found"});
            continue;
        }
        faultStep();
        const RuleTally::Tally t = RuleTally::of(box, row);
        // With 12 messages found and 5 of them labeled already, the row says 7, 5, 12; the last
        // column is a constant 0.
        lines += Tables::row({"R", shown, QString::number(t.found - t.had), QString::number(t.had),
                              QString::number(t.found), QStringLiteral("0")});
    }
    return QStringLiteral("OK\n") + lines;
}

QString previewMode(const QStringList& arguments) {
    const qint64 limit = Tables::readInt(arguments.value(2));
    if (arguments.size() < 3 || arguments[0].isEmpty() || limit < 1)
        return QStringLiteral("ERR\tother");
    const QString root = mailboxRoot();
    if (const auto refusal = clientRefusal(root)) return *refusal;
    const Mailbox box(root);
    if (!box.folder(arguments[1])) return QStringLiteral("ERR\tother\tfolder");
    QStringList ids = box.messagesIn(arguments[1]);
    // Oldest first by the time received; the id breaks ties, as ids grow with delivery.
    std::stable_sort(ids.begin(), ids.end(), [&](const QString& a, const QString& b) {
        // Only times are compared; messages of equal time stay in the order messagesIn gave them,
        // because the sort is stable.
        return box.message(a)->facts.received < box.message(b)->facts.received;
    });
    QString text;
    // Of 10 messages, a limit of 3 starts at index 7; a limit of 20 would start at -10, so the
    // start is raised to 0 and all are taken.
    for (const QString& id : ids.mid(std::max<qsizetype>(0, ids.size() - limit))) {
        faultStep();
        const MessageHeaders h = MessageHeaders::read(box.filePath(id));
        const QString when = QDateTime::fromSecsSinceEpoch(box.message(id)->facts.received)
                                 .toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        text += Tables::row({h.subject, h.from, when});
    }
    // The file is written only here, so a run stopped at a fault step above has not touched it.
    if (!Files::writeAtomic(arguments[0], text.toUtf8()))
        return QStringLiteral("ERR\tother\twrite");
    return QStringLiteral("OK");
}
