/*
 * Turns the archive's state into the texts and folder rows that are shown. Totals pass through
 * StatsLines, which the summary and the card share so that both word them alike, while folder
 * counts become a tree that is flattened into rows. The summary and the result line are cached and
 * recomputed when a signal they depend on fires, and a change is announced just when the text
 * differs. Account names are replaced for display alone; paths keep the stored names.
 */
#include "archive/ArchiveModel.h"

#include "foundation/ByteCount.h"
#include "foundation/NumberText.h"
#include "foundation/Texts.h"

#include <QCollator>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <map>
#include <memory>

namespace {

QString counted(const char* key, qint64 n) {
    return AT(QLatin1String(key), {{QStringLiteral("n"), ArchiveModel::number(n)}});
}

// Empty parts are dropped, so "a//b/" gives "a" and "b", and an empty path gives no names.
QStringList names(const QString& path) {
    return path.split(u'/', Qt::SkipEmptyParts);
}

// The folder tree while it is built: each node's own count and its children by name.
struct TreeNode {
    QString name;
    QString path;
    // Messages directly in this folder, without those of its subfolders.
    qint64 own = 0;
    std::map<QString, std::unique_ptr<TreeNode>> children;

    // Walks the whole subtree at each call; nothing is cached, so counts may still be added while
    // the tree is built.
    qint64 total() const {
        qint64 sum = own;
        for (const auto& [_, child] : children)
            sum += child->total();
        return sum;
    }
};

// The user's locale for sorting names; where it is the plain C locale, whose collation knows
// neither letter case nor numbers, English.
QLocale collationLocale() {
    const QLocale system = QLocale::system();
    return system.language() == QLocale::C ? QLocale(QLocale::English) : system;
}

// Names in the file manager's order: letter case ignored, digits by their value; names it finds
// equal by their path.
class FolderOrder {
public:
    FolderOrder() : collator_(collationLocale()) {
        collator_.setCaseSensitivity(Qt::CaseInsensitive);
        collator_.setNumericMode(true);
    }
    bool operator()(const TreeNode* a, const TreeNode* b) const {
        if (const int c = collator_.compare(a->name, b->name); c != 0) return c < 0;
        // Without this, "Inbox" and "inbox" would compare equal and their order after sorting
        // would be unspecified. UCS-4 compares by code point, which UTF-16 units do not do for
        // characters outside the basic plane.
        return a->path.toUcs4() < b->path.toUcs4();
    }

private:
    QCollator collator_;
};

// Appends the children of `node` depth first, each parent before its subfolders. The node itself
// is not listed, so the unnamed root stays out of the rows.
void flatten(const TreeNode& node, int depth, const QSet<QString>& collapsed,
             const FolderOrder& order, QList<ArchiveFolderNode>& out) {
    // The map is ordered by plain string comparison, so the children are copied out and sorted in
    // the user's order.
    std::vector<const TreeNode*> children;
    for (const auto& [_, child] : node.children)
        children.push_back(child.get());
    std::sort(children.begin(), children.end(), order);
    for (const TreeNode* child : children) {
        // A collapsed folder keeps its row, its full total and its mark for having children; just
        // the rows below it are left out.
        out.append({child->path, child->name, depth, child->total(), !child->children.empty()});
        if (!collapsed.contains(child->path)) flatten(*child, depth + 1, collapsed, order, out);
    }
}

// The texts the summary and the card make of an export's totals.
struct StatsLines {
    StatsLines(const MailIndex::Stats& stats,
               const std::function<QString(const QString&)>& accountName) {
        QSet<QString> accounts;
        for (const MailIndex::FolderCount& entry : stats.folders) {
            const QStringList parts = names(QString::fromStdString(entry.folder));
            // The first part of a folder path is the account, so the set counts distinct accounts
            // however many folders each has.
            if (!parts.isEmpty()) accounts.insert(parts.first());
        }
        if (accounts.size() == 1)
            account = accountName(*accounts.cbegin());
        else if (accounts.size() > 1)
            account = counted("ar.sum.accounts", accounts.size());
        count = ArchiveModel::messageCount(stats.count);
        size = fileSizeText(stats.bytes);
        // Both ends must be known; a zero or negative time leaves the dates unset.
        if (stats.oldest > 0 && stats.newest > 0) {
            const QString oldest = ArchiveModel::monthYear(stats.oldest);
            const QString newest = ArchiveModel::monthYear(stats.newest);
            // A span within one month is written once, as "Mar 2021" and not "Mar 2021 – Mar
            // 2021".
            dates = oldest == newest ? oldest : oldest + QStringLiteral(" – ") + newest;
        }
        if (stats.withAttachments >= 1) attachments = counted("ar.sum.att", stats.withAttachments);
    }
    QString account; // empty without a named folder
    QString count;
    QString size;
    std::optional<QString> dates;
    std::optional<QString> attachments;
};

} // namespace

QString ArchiveModel::number(qint64 n) {
    return NumberText::local(n);
}

QString ArchiveModel::messageCount(qint64 n) {
    return counted(n == 1 ? "ar.sum.one" : "ar.sum.many", n);
}

// The month is that of the user's time zone: a time just after midnight UTC on 1 January reads as
// December west of Greenwich. Month names are English whatever the system locale.
QString ArchiveModel::monthYear(double secondsSince1970) {
    const QDateTime date =
        QDateTime::fromMSecsSinceEpoch(qint64(secondsSince1970 * 1000.0)).toLocalTime();
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(date, QStringLiteral("MMM yyyy"));
}

QList<ArchiveModel::FolderNode> ArchiveModel::folderTree() const {
    if (!stats()) return {};
    TreeNode root;
    // A folder "acc/Inbox/Work" with 5 messages makes the nodes "acc", "acc/Inbox" and
    // "acc/Inbox/Work". The 5 are added to the last, and the others include them through total().
    for (const MailIndex::FolderCount& entry : stats()->folders) {
        TreeNode* node = &root;
        for (const QString& name : names(QString::fromStdString(entry.folder))) {
            // operator[] inserts an empty pointer for a new name, and the reference lets the block
            // below fill it in place.
            std::unique_ptr<TreeNode>& child = node->children[name];
            if (!child) {
                child = std::make_unique<TreeNode>();
                // The display name applies to the top level alone. The path keeps the stored name,
                // since collapsed() is looked up by path and must not change with the display
                // name.
                child->name = node == &root ? accountName_(name) : name;
                child->path = node == &root ? name : node->path + u'/' + name;
            }
            node = child.get();
        }
        // Added rather than assigned, because two spellings such as "a/b" and "a//b" lead to the
        // same node.
        node->own += entry.count;
    }
    QList<FolderNode> rows;
    flatten(root, 0, collapsed(), FolderOrder(), rows);
    return rows;
}

// `name` must be callable, as it is invoked without a check. Both the summary and the folder rows
// contain account names, so both are rebuilt here.
void ArchiveModel::setAccountName(std::function<QString(const QString&)> name) {
    accountName_ = std::move(name);
    updateSummary();
    folders_->sync(folderTree());
}

QString ArchiveModel::folderPlace(const QString& path) const {
    QStringList parts = names(path);
    if (!parts.isEmpty()) parts.first() = accountName_(parts.first());
    return parts.join(QStringLiteral(" › "));
}

// Meant to be called once per model, since a second call would connect each signal again. The
// direct calls at the end fill in the texts before any signal has fired.
void ArchiveModel::watchDerivedTexts() {
    for (const auto signal : {&ArchiveModel::unavailableChanged, &ArchiveModel::statsChanged,
                              &ArchiveModel::indexingChanged})
        connect(this, signal, this, &ArchiveModel::updateSummary);
    for (const auto signal : {&ArchiveModel::searchingChanged, &ArchiveModel::rowsChanged,
                              &ArchiveModel::matchCountChanged, &ArchiveModel::statsChanged,
                              &ArchiveModel::queryChanged, &ArchiveModel::folderChanged,
                              &ArchiveModel::presetChanged, &ArchiveModel::onlyAttachmentsChanged})
        connect(this, signal, this, &ArchiveModel::updateResultLine);
    updateSummary();
    updateResultLine();
}

void ArchiveModel::updateSummary() {
    QString text;
    // Being unavailable outranks existing totals, and existing totals outrank indexing, so a later
    // indexing run leaves the known figures in view.
    if (unavailable()) {
        text = AT(QStringLiteral("ar.unavailable"));
    } else if (stats()) {
        const StatsLines lines(*stats(), accountName_);
        QStringList parts;
        if (!lines.account.isEmpty()) parts.append(lines.account);
        parts << lines.count << lines.size;
        if (lines.dates) parts.append(*lines.dates);
        if (lines.attachments) parts.append(*lines.attachments);
        text = parts.join(QStringLiteral(" · "));
    } else if (indexing()) {
        text = AT(QStringLiteral("ar.indexing.first"));
    }
    if (text == summary_) return;
    summary_ = text;
    emit summaryChanged();
}

std::optional<ArchiveModel::CardInfo> ArchiveModel::cardInfo() const {
    if (!stats()) return std::nullopt;
    const StatsLines lines(*stats(), accountName_);
    return CardInfo{lines.account, lines.count + QStringLiteral(" · ") + lines.size, lines.dates,
                    lines.attachments};
}

QString ArchiveModel::cardShort() const {
    const std::optional<CardInfo> info = cardInfo();
    // Without totals the summary holds the state instead: unavailable, first indexing, or nothing.
    if (!info) return summary();
    return info->account.isEmpty() ? info->count
                                   : info->account + QStringLiteral(" · ") + info->count;
}

QString ArchiveModel::exportDateText() const {
    if (!current()) return {};
    // The pattern is 16 characters long, so a title starting "2024-03-05 14:30" becomes "5 Mar
    // 2024, 14:30". A title that does not parse is returned cut to that length.
    const QString stamp = current()->title.left(16);
    const QDateTime time = QLocale::system().toDateTime(stamp, QStringLiteral("yyyy-MM-dd HH:mm"));
    if (!time.isValid()) return stamp;
    return QLocale(QLocale::English).toString(time, QStringLiteral("d MMM yyyy, HH:mm"));
}

QString ArchiveModel::exportFolderName() const {
    if (!current()) return {};
    QString root = current()->root;
    // QFileInfo gives an empty file name for a path ending in a slash, so trailing slashes go
    // first. A lone "/" is kept.
    while (root.size() > 1 && root.endsWith(u'/'))
        root.chop(1);
    return QFileInfo(root).fileName();
}

void ArchiveModel::updateResultLine() {
    QString text;
    // While a search runs with no rows yet, the line stays empty rather than claiming zero
    // matches.
    if (!searching() || !rows().isEmpty()) {
        const qint64 m = matchCount().value_or(rows().size());
        // The total is kept at or above the matches: 12 matches against totals of 10 give 12 of
        // 12, not 12 of 10.
        const qint64 n = std::max<qint64>(m, stats() ? stats()->count : 0);
        if (!searchingText() && !filtering())
            text = n == 1 ? counted("ar.sum.one", 1) : counted("ar.res.all", n);
        else
            text = AT(QStringLiteral("ar.res.of"),
                      {{QStringLiteral("m"), number(m)}, {QStringLiteral("n"), number(n)}});
    }
    if (text == resultLine_) return;
    resultLine_ = text;
    emit resultLineChanged();
}

void ArchiveModel::updateTerms(const QString& answered) {
    const QStringList next = termsOf(answered);
    if (next == terms_) return;
    terms_ = next;
    emit termsChanged();
}
