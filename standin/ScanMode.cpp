/*
 * Answers a scan: for the wanted accounts it writes each folder's message count, counts per year
 * and common category as rows of the scan file. counts() tries the cache first; on a miss it notes
 * the folders' times, opens the mailbox, counts message by message, saves the ids and only then
 * stores a new cache. Both ways end in the same ScanCache::Folder list, which Rows turns into
 * text, so the rows are built alike wherever the counts came from.
 */
#include "standin/ScanMode.h"

#include "foundation/FileLock.h"
#include "foundation/Files.h"
#include "foundation/History.h"
#include "foundation/State.h"
#include "foundation/Tables.h"
#include "standin/ClientGate.h"
#include "standin/Faults.h"
#include "standin/LocalYear.h"
#include "standin/Mailbox.h"
#include "standin/MailboxRoot.h"
#include "standin/Maildir.h"
#include "standin/ProgressFile.h"
#include "standin/ScanCache.h"

#include <QMap>

namespace {

QString number(qint64 n) {
    return QString::number(n);
}

// The category every message of the folder carries (the first such one), else "".
QString commonCategory(const Mailbox& box, const QString& folderId) {
    QStringList common;
    bool first = true;
    // Starts from the first message's categories and drops those a later one lacks. Messages with
    // (Red, Blue), (Blue, Red) and (Blue) leave Blue. The callback returns false once nothing is
    // left, since no later message can bring a category back.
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

// Counts the folders of the accounts asked for, account by account, in the mailbox's order.
QList<ScanCache::Folder> count(const Mailbox& box, const QList<int>& chosen,
                               ProgressFile& progress) {
    QList<ScanCache::Folder> out;
    // `chosen` holds positions in box.accounts(), the same numbers a folder's `account` field
    // holds.
    for (const int a : chosen) {
        const Mailbox::Account& account = box.accounts()[a];
        for (const Mailbox::Folder& f : box.folders()) {
            if (f.account != a) continue;
            ScanCache::Folder c{account.dir, f.dirName, f.id, f.parentId, 0, 0, {}, {}};
            const QString label = account.name + QStringLiteral(" · ") + f.pathText();
            box.forEachIn(f.id, [&](const Mailbox::Message& m) {
                faultStep();
                progress.step(label);
                ++c.messages;
                // A received time of zero or less counts as no date; otherwise such messages would
                // pile up around 1970.
                if (m.facts.received > 0)
                    ++c.perYear[localYear(m.facts.received)];
                else
                    ++c.undated;
                return true;
            });
            c.category = commonCategory(box, f.id);
            out.append(c);
        }
    }
    return out;
}

// The scan file's rows of one folder of an account.
struct Rows {
    // Kept apart so that the file holds the "T" rows of all accounts first, then the "F" rows,
    // then the yearly ones.
    QString tree, folders, years;

    void add(const QString& acc, const ScanCache::Folder& c) {
        const QStringList path = Maildir::folderPath(c.dirName);
        const QString name = path.back(), pathText = path.join(u'/');
        // Counts from the cache come without a Mailbox::Folder, so a temporary one is built to ask
        // for the rank.
        const int rank = Mailbox::Folder{c.id, 0, c.dirName, path, c.parentId}.roleRank();
        tree +=
            Tables::row({"T", acc, c.id, c.parentId.isEmpty() ? QStringLiteral("0") : c.parentId,
                         name, number(c.messages), number(rank)});
        // The return at the end of this branch leaves the folder without "F" and "R" rows. Only
        // here do undated messages get a row of their own.
        if (rank == 2) { // the sent folder: its years, and what has none
            for (auto [year, n] : c.perYear.asKeyValueRange())
                years += Tables::row({"S", acc, c.id, name, number(year), number(n)});
            if (c.undated > 0) years += Tables::row({"U", acc, c.id, name, number(c.undated)});
            return;
        }
        // Rank 2 has already returned, so the years below are written for ranks under 2.
        folders +=
            Tables::row({"F", acc, c.id, pathText, c.category, number(c.messages), number(rank)});
        // Years are reported where labeling by year is offered.
        if (rank <= 2)
            for (auto [year, n] : c.perYear.asKeyValueRange())
                years += Tables::row({"R", acc, c.id, pathText, number(year), number(n)});
    }
};

// The counts of the accounts asked for, with those accounts; from the last scan's counts when
// nothing they came from changed, else from the whole mailbox (its new ids saved). None when
// the ids could not be saved.
std::optional<std::pair<QList<Mailbox::Account>, QList<ScanCache::Folder>>>
counts(const QString& root, const QStringList& wanted, const QString& progressPath) {
    QList<Mailbox::Account> accounts;
    QStringList dirs;
    {
        const QList<Mailbox::Account> all = Mailbox::listAccounts(root);
        for (const Mailbox::Account& a : all)
            if (wanted.contains(a.name)) {
                accounts.append(a);
                dirs.append(a.dir);
            }
        // ScanCache::load() requires this lock; it is given up with the block, before the full
        // count starts.
        const FileLock lock(root + QStringLiteral("/ids.tsv"));
        if (auto cached = ScanCache::load(root, dirs)) {
            qint64 total = 0;
            for (const ScanCache::Folder& f : std::as_const(*cached))
                total += f.messages;
            ProgressFile(progressPath, total).flush();
            // The last scan may have covered more accounts than are asked for now.
            cached->removeIf(
                [&](const ScanCache::Folder& f) { return !dirs.contains(f.accountDir); });
            return std::pair(accounts, *cached);
        }
    }
    // Must come before the mailbox is opened: a message that arrives during the count then leaves
    // folder times newer than the cached ones, and the next scan counts again.
    const ScanCache::Snapshot before = ScanCache::snapshot(root, dirs);
    Mailbox box(root);
    // Filled again from the mailbox just opened, so that the accounts returned belong to the same
    // reading as the counts.
    accounts.clear();
    QList<int> chosen;
    qint64 total = 0;
    for (int a = 0; a < box.accounts().size(); ++a) {
        if (!wanted.contains(box.accounts()[a].name)) continue;
        chosen.append(a);
        accounts.append(box.accounts()[a]);
        for (const Mailbox::Folder& f : box.folders())
            if (f.account == a) total += box.countIn(f.id);
    }
    ProgressFile progress(progressPath, total);
    const QList<ScanCache::Folder> counted = count(box, chosen, progress);
    progress.flush();
    // The ids handed out here are the ones every later mode is asked about.
    if (!box.save()) return std::nullopt;
    // Comes after save(), because the cache's first line stamps the id table; a stamp taken before
    // the table was rewritten would not match at the next scan.
    ScanCache::store(root, counted, before);
    return std::pair(accounts, counted);
}

} // namespace

QString scanMode(const QStringList& arguments) {
    // An empty progress path is accepted, since ProgressFile then writes nothing, but the scan
    // file needs a path.
    if (arguments.size() < 3 || arguments[1].isEmpty()) return QStringLiteral("ERR\tother");
    const QString root = mailboxRoot();
    if (const auto refusal = clientRefusal(root)) return *refusal;
    // "Work|Home|" gives two names; the trailing bar adds no empty one.
    const auto found = counts(root, arguments[2].split(u'|', Qt::SkipEmptyParts), arguments[0]);
    if (!found) return QStringLiteral("ERR\tother\tids");
    QString accounts;
    Rows rows;
    for (const Mailbox::Account& account : found->first) {
        // Written outside the folder loop, so an account without folders is still listed.
        accounts += Tables::row({"A", account.name, account.type});
        for (const ScanCache::Folder& f : found->second)
            if (f.accountDir == account.dir) rows.add(account.name, f);
    }
    if (!Files::writeAtomic(arguments[1],
                            (accounts + rows.tree + rows.folders + rows.years).toUtf8()))
        return QStringLiteral("ERR\tother\twrite");
    // Recorded only once the scan file is in place, so a failed write leaves the previous
    // "lastScan" standing.
    const QString stamp = History::stamp();
    State::set(QStringLiteral("lastScan"), stamp);
    History::append(QStringLiteral("scan"), number(found->second.size()));
    return QStringLiteral("OK");
}
