#include "model/HistoryIndex.h"

#include "foundation/Files.h"
#include "foundation/Paths.h"
#include "model/HistoryRows.h"

#include <algorithm>

namespace {

using Status = RegularFile::Contents::Status;

// The file still holds the line read last where it was read, and has not shrunk: it only grew
// since (history.tsv is only ever appended to).
bool continues(RegularFile::LineReader& reader, const HistoryIndex::Resume& from) {
    if (reader.size() < from.end) return false;
    if (from.probeAt < 0) return true;
    std::string_view line;
    return reader.lineAt(from.probeAt, line) && line == from.probe;
}

} // namespace

HistoryIndex::Scan HistoryIndex::scan(Pass pass, const Resume& from) {
    Scan out;
    out.pass = pass;
    out.places = ExportLocations::load();
    out.reader = Files::lines(Paths::history());
    RegularFile::LineReader& reader = *out.reader;
    if (reader.status() != Status::ok) {
        // Nothing to read: an empty history, and a later pass reads the file from its start.
        if (pass == Pass::more) out.pass = Pass::whole;
        return out;
    }
    bool cutLine = false; // the pass starts inside a line, which is left to the whole pass
    if (pass == Pass::tail && reader.size() > kTailBytes) {
        out.start = reader.size() - kTailBytes;
        cutLine = true;
    } else if (pass == Pass::more) {
        if (from.end > 0 && continues(reader, from)) {
            out.start = from.end;
            out.resume = from;
        } else {
            out.pass = Pass::whole;
        }
    }
    out.resume.end = out.start;
    if (out.start > 0 && !reader.skip(out.start)) return out;
    for (std::string_view line; reader.next(line);) {
        const qint64 at = reader.lineOffset();
        out.resume.end = at + qint64(line.size()) + (reader.torn() ? 0 : 1);
        if (cutLine) {
            cutLine = false;
            continue;
        }
        const QList<QStringList> records = History::recordsOf(line);
        const qsizetype parts = std::min<qsizetype>(records.size(), 0x10000);
        for (qsizetype part = 0; part < parts; ++part) {
            const QStringList& r = records[part];
            if (const std::optional<int> kind = HistoryRows::kindOf(r[1], r.value(2)))
                out.entries.push_back({at, quint16(part), quint8(*kind)});
        }
        out.resume.probeAt = at;
        out.resume.probe.assign(line);
    }
    return out;
}

HistoryIndex::Change HistoryIndex::take(Scan scan) {
    const auto replace = [&] {
        entries_ = std::move(scan.entries);
        reader_ = std::move(scan.reader);
        start_ = scan.start;
        resume_ = std::move(scan.resume);
        return Change{Change::replaced, size()};
    };
    switch (scan.pass) {
    case Pass::tail:
        // Only the first pass may be a tail: once more is known, the tail is old news.
        if (reader_) return {};
        return replace();
    case Pass::whole: {
        const qsizetype older = qsizetype(scan.entries.size()) - size();
        // The tail shown so far is the end of the whole file: the older rows come before it.
        if (!whole() && older >= 0 &&
            std::equal(entries_.begin(), entries_.end(), scan.entries.end() - size())) {
            scan.entries.resize(size_t(older));
            scan.entries.insert(scan.entries.end(), entries_.begin(), entries_.end());
            replace();
            return {Change::older, older};
        }
        return replace();
    }
    case Pass::more:
        // Read from where this index ends, in the file it read.
        if (!reader_ || !whole() || scan.start != resume_.end) return {};
        entries_.insert(entries_.end(), scan.entries.begin(), scan.entries.end());
        resume_ = std::move(scan.resume);
        return {Change::newer, qsizetype(scan.entries.size())};
    }
    return {};
}

std::optional<HistoryEvent> HistoryIndex::event(qsizetype i, History::Places& places) const {
    const Entry& e = entry(i);
    std::string_view line;
    if (!reader_ || !reader_->lineAt(e.line, line)) return std::nullopt;
    const QList<QStringList> records = History::recordsOf(line);
    if (e.part >= records.size()) return std::nullopt;
    return History::eventOf(records[e.part], places);
}
