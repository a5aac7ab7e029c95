/*
 * Reads the history file through platform::offMain and reduces it to a Digest of monthly figures
 * and the latest rows. of() gives the one instance per model, and HealthFlow::eventsChanged starts
 * refresh(), which skips the parsing when the file's stamp is unchanged. row() serves ids from the
 * digest and looks older ones up in the whole file, announcing a hit with lineFound().
 */
#include "ui/pro/ProHistory.h"

#include "foundation/Paths.h"
#include "model/HealthFlow.h"
#include "model/Model.h"
#include "platform/OffMain.h"

#include <QFileInfo>

namespace {

QList<HistRow> rowsOf(const std::deque<HistoryEvent>& events, const HistoryRows::Exists& exists) {
    QList<HistRow> rows;
    // Events come in file order, so walking backwards puts the newest row first.
    for (auto e = events.rbegin(); e != events.rend(); ++e)
        if (std::optional<HistRow> row = HistoryRows::rowOf(*e, exists)) rows.append(*row);
    return rows;
}

bool folderExists(const QString& path) {
    return QFileInfo(path).isDir();
}

} // namespace

void ProHistory::Digest::add(const HistoryEvent& e) {
    // The months take in every event; the rows below only those with a kind.
    ProOverviewRules::addEvent(months, e);
    const std::optional<int> kind = HistoryRows::kindOf(e.type, e.a);
    if (!kind) return;
    tail_.push_back(e);
    // The oldest event drops out as soon as the limit is passed, so memory stays bounded however
    // long the file is.
    if (qsizetype(tail_.size()) > keptRows) tail_.pop_front();
    if (*kind == HistoryRows::labeling) {
        labelTail_.push_back(e);
        if (qsizetype(labelTail_.size()) > keptLabeling) labelTail_.pop_front();
    }
    if (*kind == HistoryRows::freeSpace) latestFree = e.ts;
}

void ProHistory::Digest::finish(const HistoryRows::Exists& exists) {
    // Rows are built only now, so folders are checked on disk for the kept events alone, not for
    // the whole file.
    rows = rowsOf(tail_, exists);
    labeling = rowsOf(labelTail_, exists);
    tail_.clear();
    labelTail_.clear();
}

ProHistory& ProHistory::of(Model& m) {
    if (auto* found = m.findChild<ProHistory*>(QString(), Qt::FindDirectChildrenOnly))
        return *found;
    // The constructor makes the new object a child of the model, which owns it and lets the next
    // call find it.
    return *new ProHistory(m);
}

ProHistory::ProHistory(Model& m) : QObject(&m) {
    // Every status refresh of the model may follow an appended line.
    connect(m.health(), &HealthFlow::eventsChanged, this, &ProHistory::refresh);
    refresh();
}

void ProHistory::refresh() {
    if (reading_) {
        // Calls during a read collapse into one flag: three of them lead to a single further
        // refresh.
        readAgain_ = true;
        return;
    }
    reading_ = true;
    struct Result {
        FileStamp stamp;
        std::optional<Digest> digest; // none: the file did not change
    };
    platform::offMain(
        this,
        [known = stamp_, loaded = loaded_] {
            const QFileInfo info(Paths::history());
            // A missing file has size -1, so it differs from an empty one. The stamp is taken
            // before reading, so lines appended meanwhile make the next stamp differ and get read
            // then.
            Result result{{info.exists() ? info.size() : -1, info.lastModified()}, std::nullopt};
            if (loaded && result.stamp == known) return result;
            Digest digest;
            History::forEach([&digest](const HistoryEvent& e) { digest.add(e); });
            digest.finish(folderExists);
            result.digest = std::move(digest);
            return result;
        },
        [this](Result result) {
            // Must be cleared before the refresh() below, which would otherwise only set
            // readAgain_ again.
            reading_ = false;
            if (result.digest) {
                ++reads_;
                stamp_ = result.stamp;
                digest_ = std::move(*result.digest);
                loaded_ = true;
                // The file has changed, so an id that was not found before may be looked for
                // again.
                seeking_.clear();
                emit digestChanged();
            }
            if (std::exchange(readAgain_, false)) refresh();
        });
}

// An id outside the digest gives none at first and starts a search; the caller asks again after
// lineFound(). A repeated call for the id being sought starts no second search.
std::optional<HistRow> ProHistory::row(const QString& id) {
    for (const HistRow& r : digest_.rows)
        if (r.id() == id) return r;
    if (found_ && found_->id() == id) return found_;
    if (id.isEmpty() || seeking_ == id) return std::nullopt;
    seeking_ = id;
    platform::offMain(
        this,
        [id] {
            // The newest row of that id: the last one in file order.
            std::optional<HistoryEvent> last;
            History::forEach([&](const HistoryEvent& e) {
                if (!HistoryRows::kindOf(e.type, e.a)) return;
                const std::optional<HistRow> r = HistoryRows::rowOf(e);
                if (r && r->id() == id) last = e;
            });
            return last ? HistoryRows::rowOf(*last, folderExists) : std::nullopt;
        },
        [this](std::optional<HistRow> r) {
            // seeking_ stays: the id is not looked for again until the file changes.
            if (!r) return;
            // Stored before the signal, so a row() call from its handler already finds it.
            found_ = std::move(r);
            emit lineFound();
        });
    return std::nullopt;
}
