#pragma once
// The change journal beside the mailbox's tables ("changes.tsv" in the mailbox root). The
// free-space modes move and remove messages by the thousand: instead of rewriting both tables
// after every message, they append what each message became, keep it on disk once per run, and
// the tables take it in when it has grown past a bound or a whole opener rewrites them. Lines,
// each ended by a line feed:
//   next TAB n                        the next id to hand out
//   M TAB id TAB folder id TAB base   the message lies in that folder (an id table row)
//   X TAB id                          the message is gone
//   D TAB facts row                   the message's facts (a messages.tsv row)
// A later line of an id replaces an earlier one, so taking the journal in twice gives what once
// gives. A last line without its line feed was cut short by a writer that died: it is not read.
// Plain C++, so the engine's quick front reads it without Qt.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ChangeJournal {

inline constexpr const char* kFileName = "changes.tsv";
// Past this size a writer folds the journal into the tables, so every reader's look at it stays
// small.
inline constexpr int64_t kFoldBytes = 256 * 1024;

struct Place {
    bool gone = false;
    int64_t folder = 0;
    std::string base;
};

struct Contents {
    int64_t next = 0;
    std::map<int64_t, Place> places;      // the last M or X line of each id
    std::map<int64_t, std::string> facts; // the last D line of each id: its facts row and line feed
    int64_t wholeBytes = 0;               // where a cut last line begins (the file's size if none)
    int64_t damaged = 0;                  // whole lines not in the engine's form, skipped
    bool empty() const { return next == 0 && places.empty() && facts.empty(); }
};

// The lines writers append, in the forms above: a message's place, that it is gone, its facts
// (`factsRow` a messages.tsv row with its line feed).
std::string placeLine(int64_t id, std::string_view folder, std::string_view base);
std::string goneLine(int64_t id);
std::string factsLine(std::string_view factsRow);

// The journal at `path`; empty when there is none. None when it cannot be read (a link, a FIFO,
// a read error) or is larger than `limit` bytes (0: no limit).
std::optional<Contents> read(const std::string& path, int64_t limit = 0);

// Appends lines to the journal in the mailbox `root`, kept open for the run. A cut last line
// left by a writer that died is cut off before the first line, so a new line never joins it.
class Writer {
public:
    // `wholeBytes`: where the journal's whole lines end, as the last read found it.
    Writer(std::string root, int64_t wholeBytes);
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Written at once but not synchronised: a process that dies keeps it, the disk may not.
    bool append(std::string_view lines);
    // Brings what was appended to the disk (and the journal's name, when this run made it).
    bool sync();
    // The journal's size now.
    int64_t size() const { return size_; }

private:
    bool open();

    std::string root_;
    int64_t size_ = 0;
    int fd_ = -1;
    bool created_ = false;
    bool unsynced_ = false;
};

} // namespace ChangeJournal
