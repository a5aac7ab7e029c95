/*
 * Shows the history file as a list, newest first, while holding only some of its rows. A worker
 * scans the file and took() merges the scan into index_, which numbers the entries from the
 * oldest; row texts are read by page when a view asks. The first pass covers the tail so that rows
 * show early, and a pass over the whole file follows. count_ is the number of rows the views were
 * told of, shownCount() what the index now offers, and each change must bring them together
 * between the begin and end calls. Whether export folders exist is asked on a worker too.
 */
#include "ui/history/HistoryList.h"

#include "model/FileManager.h"
#include "model/Fmt.h"
#include "model/HistoryRows.h"
#include "platform/OffMain.h"
#include "ui/history/HistoryStatus.h"

#include <QFileInfo>

namespace {

// Pages divide the entries, not the shown rows, so they stay valid when the filter changes. Entry
// 130 is place 2 of page 2.
constexpr qsizetype kPageRows = 64;
// At most 32 * 64 = 2048 rows are held.
constexpr size_t kPagesKept = 32;
// Answers about folders kept; past it they are forgotten and asked again when shown.
constexpr qsizetype kFoldersKept = 4096;

QString boxName(HistoryStatus::Box box) {
    switch (box) {
    case HistoryStatus::Box::word:
        return QStringLiteral("word");
    case HistoryStatus::Box::warningDot:
        return QStringLiteral("dot");
    case HistoryStatus::Box::nothing:
        break;
    }
    return {};
}

} // namespace

HistoryList::HistoryList(QObject* parent) : QAbstractListModel(parent) {}

HistoryList::~HistoryList() = default;

void HistoryList::setModel(Model* model) {
    if (model_ == model) return;
    // On the first call watch_ is still empty, and disconnecting it does nothing.
    disconnect(watch_);
    model_ = model;
    emit modelChanged();
    if (!model_) return;
    // Every status refresh reads history.tsv again: what it appended shows at once.
    watch_ = connect(model_->health(), &HealthFlow::eventsChanged, this, &HistoryList::refresh);
    refresh();
}

void HistoryList::setFilter(int filter) {
    if (filter == filter_) return;
    const int before = count_;
    if (before > 0) {
        // The old rows go while the old filter still holds, and the new ones come after filtered_
        // is rebuilt. In between the list is empty, so no row is looked up through the wrong
        // filter.
        beginRemoveRows({}, 0, before - 1);
        count_ = 0;
        endRemoveRows();
    }
    filter_ = filter;
    rebuildFiltered();
    const int now = shownCount();
    if (now > 0) {
        beginInsertRows({}, 0, now - 1);
        count_ = now;
        endInsertRows();
    }
    emit filterChanged();
    if (now != before) emit countChanged();
}

void HistoryList::refresh() {
    if (!model_) return;
    if (reading_) {
        // One pass runs at a time, because each scan starts from the index's state at that moment.
        // Requests that come meanwhile fold into this one flag, which took() honours.
        readAgain_ = true;
        return;
    }
    using Pass = HistoryIndex::Pass;
    // Nothing loaded asks for the tail, a complete index only for what was added, and a tail alone
    // for the whole file.
    startPass(!loaded_ ? Pass::tail : index_.whole() ? Pass::more : Pass::whole);
}

void HistoryList::startPass(HistoryIndex::Pass pass) {
    reading_ = true;
    // The resume point is copied here on the main thread, so the worker never touches index_.
    platform::offMain(
        this,
        [pass, from = index_.resume()] {
            return std::make_shared<HistoryIndex::Scan>(HistoryIndex::scan(pass, from));
        },
        [this](const std::shared_ptr<HistoryIndex::Scan>& scan) { took(std::move(*scan)); });
}

void HistoryList::took(HistoryIndex::Scan scan) {
    reading_ = false;
    // What is needed from the scan is read now, because it is moved into the index below.
    const HistoryIndex::Pass pass = scan.pass;
    const bool moved = scan.places.moves != placesTable_.moves;
    placesTable_ = scan.places;
    places_ = History::Places(placesTable_);
    const int before = count_;
    const qsizetype entriesBefore = index_.size();
    const HistoryIndex::Change change = index_.take(std::move(scan));

    switch (change.kind) {
    case HistoryIndex::Change::none:
        break;
    case HistoryIndex::Change::replaced:
        if (count_ > 0) {
            beginRemoveRows({}, 0, count_ - 1);
            count_ = 0;
            endRemoveRows();
        }
        // The pages must go before the new rows are announced: a view may read rows as soon as
        // endInsertRows() runs, and the old pages would answer with former entries.
        pages_.clear();
        pageOrder_.clear();
        rebuildFiltered();
        if (const int now = shownCount(); now > 0) {
            beginInsertRows({}, 0, now - 1);
            count_ = now;
            endInsertRows();
        }
        break;
    case HistoryIndex::Change::newer: {
        // Appended to the file: the newest rows, on top. The last page read may lack them.
        const qsizetype lastPage = entriesBefore / kPageRows;
        // With 100 entries before, page 1 was read with only 36 rows and must be read again, while
        // page 0 is full and stays. With 128 before, page 2 did not exist yet and nothing is
        // removed.
        if (pages_.remove(lastPage)) pageOrder_.remove(lastPage);
        if (filter_ != 0)
            for (qsizetype i = entriesBefore; i < index_.size(); ++i)
                if (index_.entry(i).kind == filter_) filtered_.push_back(quint32(i));
        if (const int added = shownCount() - count_; added > 0) {
            // Without a filter, 3 entries added to 100 make entry 102 row 0, and entry 99 moves
            // from row 0 to row 3. With a filter only matching entries count.
            beginInsertRows({}, 0, added - 1);
            count_ += added;
            endInsertRows();
        }
        break;
    }
    case HistoryIndex::Change::older:
        // Rows before the tail shown so far: below it. Every entry's place moved.
        pages_.clear();
        pageOrder_.clear();
        rebuildFiltered();
        if (const int added = shownCount() - count_; added > 0) {
            // If 800 older entries join a tail of 200, the newest goes from entry 199 to 999 but
            // stays row 0, and rows 200 to 999 are inserted.
            beginInsertRows({}, count_, count_ + added - 1);
            count_ += added;
            endInsertRows();
        }
        break;
    }
    // An export moved since: its rows show its new place.
    if (moved && change.kind != HistoryIndex::Change::replaced && count_ > 0) {
        // Places are worked into a row when its page is read, so the held pages still carry the
        // old ones.
        pages_.clear();
        pageOrder_.clear();
        emit dataChanged(index(0), index(count_ - 1));
    }
    // Folders may have come or gone: shown rows ask again, keeping their answer meanwhile.
    if (!folders_.isEmpty()) {
        // Only marks the answers as old. The signal below makes views read the role again, and
        // revealPath() then queues just the folders they read.
        staleFolders_ = QSet<QString>(folders_.keyBegin(), folders_.keyEnd());
        if (count_ > 0) emit dataChanged(index(0), index(count_ - 1), {RevealRole});
    }
    if (count_ != before) emit countChanged();
    // Told after the rows are in, so that a listener can tell an empty history from one not read
    // yet.
    if (!loaded_) {
        loaded_ = true;
        emit loadedChanged();
    }
    if (pass == HistoryIndex::Pass::tail && !index_.whole()) {
        // The pass over the whole file goes first; readAgain_ stays set and is honoured when that
        // pass ends.
        startPass(HistoryIndex::Pass::whole);
    } else if (readAgain_) {
        readAgain_ = false;
        refresh();
    }
}

void HistoryList::rebuildFiltered() {
    filtered_.clear();
    if (filter_ == 0) return;
    // Walking upwards keeps filtered_ in rising order, which entryOf() and the appending in took()
    // rely on.
    for (qsizetype i = 0; i < index_.size(); ++i)
        if (index_.entry(i).kind == filter_) filtered_.push_back(quint32(i));
}

int HistoryList::shownCount() const {
    return int(filter_ == 0 ? index_.size() : qsizetype(filtered_.size()));
}

qsizetype HistoryList::entryOf(int row) const {
    // Newest first: the last entry of the file is the first row.
    const qsizetype back = shownCount() - 1 - row;
    // With filtered_ holding 2, 5 and 9, row 0 gives place 2 and so entry 9, and row 2 gives entry
    // 2. The row must be below shownCount().
    return filter_ == 0 ? back : qsizetype(filtered_[size_t(back)]);
}

const HistoryList::Shown& HistoryList::shown(qsizetype entry) const {
    const qsizetype page = entry / kPageRows;
    std::shared_ptr<const Page> rows = pages_.value(page);
    if (!rows) {
        auto read = std::make_shared<Page>();
        const qsizetype first = page * kPageRows;
        const qsizetype end = std::min(index_.size(), first + kPageRows);
        read->reserve(size_t(end - first));
        for (qsizetype e = first; e < end; ++e) {
            Shown s;
            // An entry that gives no event still gets an empty row, so that places in the page
            // keep matching entry numbers.
            if (const std::optional<HistoryEvent> event = index_.event(e, places_)) {
                s.row = HistoryRows::rowOf(*event).value_or(HistRow{});
                if (s.row.kind == HistoryRows::exportKind) s.folder = event->c;
            }
            read->push_back(std::move(s));
        }
        rows = read;
        pages_.insert(page, rows);
        pageOrder_.push_front(page);
        // The page just read is at the front, so the one dropped from the back is never the one
        // returned below.
        if (pageOrder_.size() > kPagesKept) {
            pages_.remove(pageOrder_.back());
            pageOrder_.pop_back();
        }
    } else if (pageOrder_.front() != page) {
        pageOrder_.remove(page);
        pageOrder_.push_front(page);
    }
    // Kept until a later read evicts it: the page evicted is the least recently used one.
    return (*rows)[size_t(entry - page * kPageRows)];
}

QString HistoryList::revealPath(const QString& folder) const {
    if (folder.isEmpty()) return {};
    const auto known = folders_.constFind(folder);
    if (known == folders_.cend() || staleFolders_.contains(folder)) {
        // Views read this through data(), so it must not wait for the disk: an unknown folder
        // gives an empty path now and is queued, and an old answer is used until the new one
        // arrives.
        queued_.insert(folder);
        if (!askQueued_) {
            askQueued_ = true;
            // Queued, so that the folders of all rows a view reads in one go are gathered into one
            // question.
            QMetaObject::invokeMethod(const_cast<HistoryList*>(this), &HistoryList::askFolders,
                                      Qt::QueuedConnection);
        }
    }
    return known != folders_.cend() && *known ? folder : QString();
}

void HistoryList::askFolders() {
    askQueued_ = false;
    // While a question is out the queue just grows; the answer calls askFolders() again to take it
    // up.
    if (checking_ || queued_.isEmpty()) return;
    checking_ = true;
    const QStringList paths(queued_.begin(), queued_.end());
    queued_.clear();
    // Left marked as old, these would be queued again by the dataChanged that follows their
    // answer, and the asking would never end.
    for (const QString& path : paths)
        staleFolders_.remove(path);
    // A folder on a volume that hangs holds up only this question, never the screen.
    platform::offMain(
        this,
        [paths] {
            QHash<QString, bool> found;
            for (const QString& path : paths)
                found.insert(path, QFileInfo::exists(path));
            return found;
        },
        [this](const QHash<QString, bool>& found) {
            checking_ = false;
            // Cleared before the insert, so the answers just received survive. The size can
            // therefore pass the limit until the next answer.
            if (folders_.size() > kFoldersKept) folders_.clear();
            folders_.insert(found);
            if (count_ > 0) emit dataChanged(index(0), index(count_ - 1), {RevealRole});
            askFolders();
        });
}

int HistoryList::rowCount(const QModelIndex& parent) const {
    // count_, not shownCount(): the index may already hold entries the views have not been told
    // of.
    return parent.isValid() ? 0 : count_;
}

HistRow HistoryList::row(int row) const {
    // A row out of range gives a default row with no reveal path, which the two open methods take
    // as nothing to open.
    if (row < 0 || row >= count_) return {};
    const Shown& s = shown(entryOf(row));
    HistRow out = s.row;
    out.revealPath = revealPath(s.folder);
    return out;
}

QVariant HistoryList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count_) return {};
    const Shown& s = shown(entryOf(index.row()));
    const HistRow& r = s.row;
    switch (role) {
    case IdRole:
        return r.id();
    case StampRole:
        return r.ts;
    case WhenRole:
        return Fmt::when(r.ts);
    case KindRole:
        return r.kind;
    case TitleRole:
        return model_ ? model_->histKindTitle(r.kind) : QString();
    case TextRole:
        return r.text;
    case OkRole:
        return r.ok;
    case LocationRole:
        return r.loc;
    case RevealRole:
        return revealPath(s.folder);
    case StatusRole:
        return r.status;
    case AccountRole:
        return r.acc;
    case BoxRole:
        return boxName(HistoryStatus::of(r).box);
    case StatusKeyRole:
        return HistoryStatus::of(r).key;
    case ToneRole:
        return HistoryStatus::of(r).tone;
    default:
        return {};
    }
}

QHash<int, QByteArray> HistoryList::roleNames() const {
    return {{IdRole, "rowId"},
            {StampRole, "stamp"},
            {WhenRole, "when"},
            {KindRole, "kind"},
            {TitleRole, "title"},
            {TextRole, "text"},
            {OkRole, "ok"},
            {LocationRole, "location"},
            {RevealRole, "revealPath"},
            {StatusRole, "status"},
            {AccountRole, "account"},
            {BoxRole, "box"},
            {StatusKeyRole, "statusKey"},
            {ToneRole, "tone"}};
}

void HistoryList::openLocation(int row) {
    const HistRow r = this->row(row);
    // The path is empty for a row that is no export and for a folder not found or not yet checked,
    // so none of these opens anything.
    if (model_ && !r.revealPath.isEmpty()) FileManager::openFolder(*model_, r.revealPath);
}

void HistoryList::openManifest(int row) {
    const HistRow r = this->row(row);
    if (model_ && !r.revealPath.isEmpty())
        FileManager::openFile(*model_, ExportLocations::trim(r.revealPath) +
                                           QStringLiteral("/MANIFEST.csv"));
}
