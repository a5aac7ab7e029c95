#include "foundation/History.h"

#include "foundation/ExportLocations.h"
#include "foundation/Files.h"
#include "foundation/Paths.h"
#include "foundation/TableReading.h"
#include "foundation/Tables.h"
#include "platform/Clock.h"

#include <QHash>
#include <QLocale>

#include <deque>
#include <list>
#include <map>

HistoryEvent::HistoryEvent(QString ts, QString type, QString a, QString b, QString c, QString d)
    : id(QUuid::createUuid()), ts(std::move(ts)), type(std::move(type)), a(std::move(a)),
      b(std::move(b)), c(std::move(c)), d(std::move(d)) {}

QString HistRow::id() const {
    return ts + u'|' + QString::number(kind) + u'|' + text;
}

namespace History {

QString stampOf(const QDateTime& date) {
    // ASCII digits and the Gregorian calendar whatever the user's locale, so the readers that
    // parse stamps with the fixed locale always can.
    return QLocale::c().toString(date.toLocalTime(), QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString stamp() {
    return stampOf(platform::clock().now());
}

bool append(const QString& type, const QString& a, const QString& b, const QString& c,
            const QString& account) {
    Paths::ensure();
    // Every field is cleaned: the reader splits at any line break, so a stray CR would forge
    // an event.
    QStringList fields{stamp(), type, a, b};
    if (!account.isEmpty())
        fields << c << account;
    else if (!c.isEmpty())
        fields << c;
    for (QString& f : fields)
        f = Tables::cleanField(f);
    return Files::append(Paths::history(), (fields.join(u'\t') + u'\n').toUtf8());
}

QList<QStringList> recordsOf(std::string_view line) {
    QList<QStringList> records;
    const std::optional<QString> text = Tables::strictUtf8(Files::bytesOf(line));
    if (!text) return records; // a damaged line is skipped on its own
    for (const QString& part : Tables::splitLines(*text)) {
        std::optional<QStringList> row = Tables::splitRow(part);
        if (row && row->size() >= 2) records.append(std::move(*row));
    }
    return records;
}

QString Places::current(const QString& root) {
    if (!table_) table_ = ExportLocations::load();
    return table_->moves.isEmpty() ? root : ExportLocations::current(root, *table_);
}

HistoryEvent eventOf(const QStringList& f, Places& places) {
    const auto field = [&f](int i) { return i < f.size() ? f[i] : QString(); };
    QString c = field(4);
    if (!c.isEmpty() && (f[1] == u"export" || f[1] == u"exportBad")) c = places.current(c);
    return HistoryEvent(f[0], f[1], field(2), field(3), c, field(5));
}

void forEach(const std::function<void(const HistoryEvent&)>& visit, qint64 from) {
    const auto reader = Files::lines(Paths::history());
    if (from > 0 && !reader->skip(from)) return;
    Places places;
    for (std::string_view bytes; reader->next(bytes);)
        for (const QStringList& record : recordsOf(bytes))
            visit(eventOf(record, places));
}

QList<HistoryEvent> read() {
    QList<HistoryEvent> events;
    forEach([&](const HistoryEvent& e) { events.append(e); });
    return events;
}

namespace {

// An event with its place among the events of the file.
struct Placed {
    qint64 at;
    HistoryEvent event;
};

// The newest event of each key, of the `cap` keys seen last: a key seen again moves to the end,
// and past the cap the key seen longest ago goes.
class NewestByKey {
public:
    explicit NewestByKey(qsizetype cap) : cap_(cap) {}

    void put(const QString& key, const Placed& placed) {
        const auto found = index_.constFind(key);
        if (found != index_.constEnd()) order_.erase(*found);
        order_.push_back({key, placed});
        index_.insert(key, std::prev(order_.end()));
        if (qsizetype(order_.size()) > cap_) {
            index_.remove(order_.front().key);
            order_.pop_front();
        }
    }
    void clear() {
        order_.clear();
        index_.clear();
    }
    void into(std::map<qint64, HistoryEvent>& out) const {
        for (const Keyed& k : order_)
            out.insert_or_assign(k.placed.at, k.placed.event);
    }

private:
    struct Keyed {
        QString key;
        Placed placed;
    };
    const qsizetype cap_;
    std::list<Keyed> order_;
    QHash<QString, std::list<Keyed>::iterator> index_;
};

} // namespace

QList<HistoryEvent> essentials() {
    NewestByKey exports(keptExportRoots), warnings(keptWarnings);
    std::deque<Placed> recent;
    qint64 at = 0;
    forEach([&](const HistoryEvent& e) {
        const Placed placed{at++, e};
        if ((e.type == u"export" || e.type == u"exportBad") && !e.c.isEmpty())
            exports.put(e.c, placed);
        else if (e.type == u"apply" || e.type == u"auto")
            warnings.clear();
        else if (e.type == u"warn")
            warnings.put(e.a + u'\t' + e.b, placed);
        recent.push_back(placed);
        if (qsizetype(recent.size()) > keptRecent) recent.pop_front();
    });
    std::map<qint64, HistoryEvent> kept;
    exports.into(kept);
    warnings.into(kept);
    for (const Placed& p : recent)
        kept.insert_or_assign(p.at, p.event);
    QList<HistoryEvent> out;
    out.reserve(qsizetype(kept.size()));
    for (const auto& [place, event] : kept)
        out.append(event);
    return out;
}

} // namespace History
