#include "standin/ScanMode.h"

#include "foundation/Files.h"
#include "foundation/History.h"
#include "foundation/State.h"
#include "foundation/Tables.h"
#include "standin/ClientGate.h"
#include "standin/Faults.h"
#include "standin/LocalYear.h"
#include "standin/Mailbox.h"
#include "standin/MailboxRoot.h"
#include "standin/ProgressFile.h"

#include <QMap>

namespace {

QString number(qint64 n) {
    return QString::number(n);
}

// The category every message of the folder carries (the first such one), else "".
QString commonCategory(const Mailbox& box, const QString& folderId) {
    QStringList common;
    bool first = true;
    box.forEachIn(folderId, [&](const Mailbox::Message& m) {
        if (first)
            common = m.facts.categories;
        else
            common.removeIf([&](const QString& c) { return !m.facts.categories.contains(c); });
        first = false;
        return !common.isEmpty();
    });
    return common.isEmpty() ? QString() : common.front();
}

struct Scan {
    const Mailbox& box;
    ProgressFile& progress;
    QString tree, folders, years;
    qint64 found = 0;

    void folder(const QString& acc, const Mailbox::Folder& f) {
        const QString label = acc + QStringLiteral(" · ") + f.pathText();
        QMap<int, qint64> perYear;
        qint64 undated = 0;
        qint64 count = 0;
        box.forEachIn(f.id, [&](const Mailbox::Message& m) {
            faultStep();
            progress.step(label);
            ++count;
            if (m.facts.received > 0)
                ++perYear[localYear(m.facts.received)];
            else
                ++undated;
            return true;
        });
        ++found;
        const int rank = f.roleRank();
        tree +=
            Tables::row({"T", acc, f.id, f.parentId.isEmpty() ? QStringLiteral("0") : f.parentId,
                         f.name(), number(count), number(rank)});
        if (rank == 2) { // the sent folder: its years, and what has none
            for (auto [year, n] : perYear.asKeyValueRange())
                years += Tables::row({"S", acc, f.id, f.name(), number(year), number(n)});
            if (undated > 0) years += Tables::row({"U", acc, f.id, f.name(), number(undated)});
            return;
        }
        folders += Tables::row(
            {"F", acc, f.id, f.pathText(), commonCategory(box, f.id), number(count), number(rank)});
        // Years are reported where labeling by year is offered.
        if (rank <= 2)
            for (auto [year, n] : perYear.asKeyValueRange())
                years += Tables::row({"R", acc, f.id, f.pathText(), number(year), number(n)});
    }
};

} // namespace

QString scanMode(const QStringList& arguments) {
    if (arguments.size() < 3 || arguments[1].isEmpty()) return QStringLiteral("ERR\tother");
    const QString root = mailboxRoot();
    if (const auto refusal = clientRefusal(root)) return *refusal;
    Mailbox box(root);
    const QStringList wanted = arguments[2].split(u'|', Qt::SkipEmptyParts);
    QList<int> chosen;
    qint64 total = 0;
    for (int a = 0; a < box.accounts().size(); ++a) {
        if (!wanted.contains(box.accounts()[a].name)) continue;
        chosen.append(a);
        for (const Mailbox::Folder& f : box.folders())
            if (f.account == a) total += box.countIn(f.id);
    }
    ProgressFile progress(arguments[0], total);
    Scan scan{box, progress, {}, {}, {}};
    QString accounts;
    for (int a : chosen) {
        const Mailbox::Account& account = box.accounts()[a];
        accounts += Tables::row({"A", account.name, account.type});
        for (const Mailbox::Folder& f : box.folders())
            if (f.account == a) scan.folder(account.name, f);
    }
    progress.flush();
    // The ids handed out here are the ones every later mode is asked about.
    if (!box.save()) return QStringLiteral("ERR\tother\tids");
    if (!Files::writeAtomic(arguments[1],
                            (accounts + scan.tree + scan.folders + scan.years).toUtf8()))
        return QStringLiteral("ERR\tother\twrite");
    const QString stamp = History::stamp();
    State::set(QStringLiteral("lastScan"), stamp);
    History::append(QStringLiteral("scan"), number(scan.found));
    return QStringLiteral("OK");
}
