/*
 * Runs the archive's searches, page loads and totals on the query queue and brings the answers
 * back to the main thread. Each search takes a new generation, which is checked before the query
 * starts and again before its answer is applied, so a slow old search cannot overwrite a newer
 * one. Further pages belong to the generation they were asked in, while totals are matched by
 * export, since they do not depend on the search. Values needed by a job are copied on the main
 * thread beforehand.
 */
#include "archive/ArchiveModel.h"

#include "platform/Clock.h"
#include "platform/OffMain.h"
#include "platform/Timers.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

std::string indexRoot(const QString& root) {
    return QFile::encodeName(root).toStdString();
}

// Judges a whole grapheme by its first code point, so an "e" followed by a combining accent counts
// as a letter. An empty view gives 0, which is neither.
bool letterOrDigit(QStringView character) {
    const char32_t first = character.toUcs4().value(0);
    return QChar::isLetter(first) || QChar::isNumber(first);
}

// What the query queue answers for a new search.
struct FirstPage {
    QList<MailIndex::Row> rows;
    std::optional<qint64> count;
};

// The totals, and whether anything is at the export's path (asked off the main thread: the
// folder may sit on a volume that hangs).
struct Totals {
    std::optional<MailIndex::Stats> stats;
    bool exists = false;
};

QList<MailIndex::Row> page(const std::string& root, const std::string& query,
                           const MailIndex::Filter& filter, qint64 offset, qint64 limit) {
    std::vector<MailIndex::Row> rows = MailIndex::rows(root, query, filter, offset, limit);
    // Moves the rows out of the vector, so their strings are not copied.
    return QList<MailIndex::Row>(std::make_move_iterator(rows.begin()),
                                 std::make_move_iterator(rows.end()));
}

// The first `length` rows, asked for in runs the index answers whole.
QList<MailIndex::Row> firstRows(const std::string& root, const std::string& query,
                                const MailIndex::Filter& filter, qint64 length) {
    QList<MailIndex::Row> rows;
    while (rows.size() < length) {
        const qint64 want = std::min<qint64>(length - rows.size(), MailIndex::maxHits);
        const QList<MailIndex::Row> next = page(root, query, filter, rows.size(), want);
        rows.append(next);
        // A run of 200 answered with 150 rows means the matches have ended. Without this stop,
        // empty answers would keep the loop going forever.
        if (next.size() < want) break;
    }
    return rows;
}

} // namespace

MailIndex::Filter ArchiveModel::filter() const {
    MailIndex::Filter f;
    if (folder()) f.folder = folder()->toStdString();
    f.onlyAttachments = onlyAttachments();
    // The bounds are worked out from the clock at each call, so a filter is a snapshot and not a
    // lasting value.
    const ArchiveDateBounds bounds =
        archiveDateBounds(preset(), platform::clock().now(), customFrom(), customTo());
    f.from = bounds.from;
    f.to = bounds.to;
    return f;
}

// Cuts by grapheme, so a letter and its accents stay together: "don't stop" gives "don", "t" and
// "stop".
QStringList ArchiveModel::termsOf(const QString& text) {
    QStringList words;
    QString word;
    QTextBoundaryFinder cuts(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = cuts.toNextBoundary(); end >= 0 && words.size() < maxTerms;
         end = cuts.toNextBoundary()) {
        const QStringView character = QStringView(text).sliced(start, end - start);
        start = end;
        if (letterOrDigit(character)) {
            word += character;
        } else if (!word.isEmpty()) {
            words.append(word);
            word.clear();
        }
    }
    // The last word has no separator after it to close it, so it is added here if the limit leaves
    // room.
    if (!word.isEmpty() && words.size() < maxTerms) words.append(word);
    return words;
}

void ArchiveModel::scheduleSearch() {
    // With calls 1, 2 and 3 made within the delay, all three timers fire but only the third still
    // finds its own number pending. A reload in between sets the number to 0, which no call has.
    const int call = ++searchCalls_;
    pendingSearch_ = call;
    timers().after(searchDelayMs, this, [this, call] {
        if (pendingSearch_ == call) reload();
    });
}

void ArchiveModel::reload() {
    requery(pageSize);
}

void ArchiveModel::requery(qsizetype length) {
    if (!current()) return;
    cancelPendingSearch();
    const int generation = ++gen_;
    *latestGen_ = generation;
    const std::string root = indexRoot(current()->root);
    const QString text = query();
    const std::string words = text.toStdString();
    const MailIndex::Filter f = filter();
    setActiveQuery(text);
    setSearching(true);
    // A page still on its way belongs to the older generation and returns before clearing this
    // flag; left set, it would block loadMore().
    loadingMore_ = false;
    const QPointer<ArchiveModel> self(this);
    queryQueue_.run([self, generation, latest = latestGen_, root, text, words, f, length] {
        if (*latest != generation) return; // a newer search is queued behind this one
        FirstPage answer{firstRows(root, words, f, length), MailIndex::count(root, words, f)};
        platform::onMain([self, generation, length, text, answer = std::move(answer)] {
            if (!self || self->gen_ != generation) return;
            // The words are marked from the answer on, with the rows they found.
            self->updateTerms(text);
            self->setMatchCount(answer.count);
            self->setRows(answer.rows);
            // A full answer is taken to mean more rows. With exactly 200 matches this is true
            // once, until the next page comes back empty and turns it off.
            self->setHasMore(answer.rows.size() == length);
            self->setSearching(false);
            const std::optional<QString>& selected = self->selectedPath();
            // The selection is kept only if its row is among those just listed; otherwise the
            // reader is emptied with it.
            if (selected && std::none_of(answer.rows.cbegin(), answer.rows.cend(),
                                         [&](const MailIndex::Row& r) {
                                             return QString::fromStdString(r.path) == *selected;
                                         })) {
                self->setSelectedPath(std::nullopt);
                self->setLoaded(std::nullopt);
            }
        });
    });
}

void ArchiveModel::loadMore() {
    if (!hasMore() || loadingMore_ || !current()) return;
    loadingMore_ = true;
    // Takes the present generation without advancing it: a page extends the list, and any reload
    // makes it stale.
    const int generation = gen_;
    const std::string root = indexRoot(current()->root);
    const std::string words = query().toStdString();
    const MailIndex::Filter f = filter();
    const qint64 offset = rows().size();
    const QPointer<ArchiveModel> self(this);
    queryQueue_.run([self, generation, latest = latestGen_, root, words, f, offset] {
        if (*latest != generation) return;
        QList<MailIndex::Row> next = page(root, words, f, offset, pageSize);
        platform::onMain([self, generation, next = std::move(next)] {
            if (!self || self->gen_ != generation) return;
            // The index may have changed between two pages: a row already listed stays once.
            self->appendRows(next);
            // Counts the page as answered, before duplicates are dropped: 200 rows of which 3 were
            // already listed still point to a next page.
            self->setHasMore(next.size() == pageSize);
            self->loadingMore_ = false;
        });
    });
}

void ArchiveModel::clearFilters() {
    setFolder(std::nullopt);
    setPreset(ArchiveDatePreset::any);
    setOnlyAttachments(false);
    reload();
}

// Without an export, completion is called at once, before this returns; otherwise later. No
// generation is checked, so the paths are those of the search and filter at the time of the call,
// even if a newer search has started since.
void ArchiveModel::allResultPaths(std::function<void(const QStringList&)> completion) {
    if (!current()) {
        completion({});
        return;
    }
    const std::string root = indexRoot(current()->root);
    const std::string words = query().toStdString();
    const MailIndex::Filter f = filter();
    queryQueue_.run([completion = std::move(completion), root, words, f] {
        QStringList paths;
        for (const std::string& path : MailIndex::paths(root, words, f))
            paths.append(QString::fromStdString(path));
        platform::onMain([completion, paths = std::move(paths)] { completion(paths); });
    });
}

void ArchiveModel::refreshStats() {
    if (!current()) return;
    const QString root = current()->root;
    const QPointer<ArchiveModel> self(this);
    queryQueue_.run([self, root] {
        Totals totals{MailIndex::stats(indexRoot(root)), QFileInfo::exists(root)};
        platform::onMain([self, root, totals = std::move(totals)] {
            // Compared by root, because a new search within the same export leaves its totals
            // valid.
            if (!self || !self->current() || self->current()->root != root) return;
            self->setStats(totals.stats);
            // Missing totals alone are not enough: a first build may still be running, or the
            // folder may be there without an index.
            self->setUnavailable(!totals.stats && !self->indexing() && !totals.exists);
        });
    });
}
