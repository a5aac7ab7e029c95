#pragma once
#include "base/RegularFile.h"
#include "foundation/History.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Where the rows of history.tsv lie in the file: the screens hold a history of a million events
// in about 16 MB and read back only the rows they show. Passes over the file run off the main
// thread; the index takes their results in, and is read, on the main thread.
class HistoryIndex {
public:
    // One row: the offset of its stored line, its place among that line's records, its kind.
    struct Entry {
        qint64 line = 0;
        quint16 part = 0;
        quint8 kind = 0;

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    enum class Pass {
        tail,  // the rows of the file's last bytes: the newest rows, at once
        whole, // every row, from the start
        more,  // the rows appended since the index's end, or every row when the file is new
    };

    // Where the index ends in the file, and the last line it read there, so a later pass tells
    // a file that only grew from a new one.
    struct Resume {
        qint64 end = 0;
        qint64 probeAt = -1;
        std::string probe;
    };

    // What a pass found. Move-only: it carries the reader of the file it read.
    struct Scan {
        Pass pass = Pass::whole;
        qint64 start = 0; // where its rows begin: 0 when they start with the file's first
        std::vector<Entry> entries;
        Resume resume;
        std::unique_ptr<RegularFile::LineReader> reader;
        ExportLocations::Table places; // where export folders are now, read with the rows
    };

    // The bytes the tail pass reads: some hundreds of rows.
    static constexpr qint64 kTailBytes = 64 * 1024;

    // A pass over history.tsv. Blocking: never on the main thread. `more` goes on from `from`
    // when the file still holds, at `from.probeAt`, the line read there last.
    static Scan scan(Pass pass, const Resume& from);

    // How taking a pass in changed the rows, in file order.
    struct Change {
        enum Kind { none, replaced, newer, older } kind = none;
        qsizetype count = 0; // rows added at the end (newer) or at the start (older)
    };
    // Takes in a pass's result; a pass that no longer fits what the index holds is dropped.
    Change take(Scan scan);

    qsizetype size() const { return qsizetype(entries_.size()); }
    const Entry& entry(qsizetype i) const { return entries_[size_t(i)]; }
    // Whether the index starts with the file's first row (not only its tail).
    bool whole() const { return start_ == 0; }
    const Resume& resume() const { return resume_; }

    // The event of row `i`, read back from the file; none when its line no longer reads.
    // Reads one line of bounded length. `places` turns export roots to where they are now.
    std::optional<HistoryEvent> event(qsizetype i, History::Places& places) const;

private:
    std::vector<Entry> entries_;
    std::unique_ptr<RegularFile::LineReader> reader_;
    qint64 start_ = 0;
    Resume resume_;
};
