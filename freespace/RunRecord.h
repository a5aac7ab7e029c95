#pragma once
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The record of a removal run under way, kept in the support folder from before the run's first
// write until its history is written. A run cut short (the program quit or died) leaves it
// behind: the exports it was working on, each with the size its ledger had when the run began,
// so what the run did can be read back from the rows appended since.
namespace Cleanup::RunRecord {

// "<support folder>cleanup-run.tsv".
QString path();

struct Root {
    QString root;    // ends with "/"
    qint64 from = 0; // the ledger's size in bytes when the run began
    bool operator==(const Root&) const = default;
};

// The run's outcome in one export, read from its ledger: the last final row of each message
// appended since the run began.
struct Counts {
    int deleted = 0;
    int failed = 0;
    bool any() const { return deleted + failed > 0; }
    bool operator==(const Counts&) const = default;
};

// Written and synchronised before the run writes anything: its roots with their ledgers' sizes
// now. None when it could not be written, or a root would break its table.
std::optional<QList<Root>> begin(const QStringList& roots);

// Written again just before the run's history lines are appended: its roots, the history's size
// then and whether the run was stopped, so that after a crash between those lines and end()
// they are found, not written a second time, and the run is recorded as it ended.
bool markHistory(const QList<Root>& roots, qint64 historySize, bool stopped);

// The record removed once the run's history is written; false when it stays.
bool end();

// What a run cut short left: its exports, and where its history lines begin once their writing
// started.
struct Left {
    QList<Root> roots; // known exports only, each once
    std::optional<qint64> historyFrom;
    bool stopped = true; // as the mark says; a run cut short before its mark was stopped
    bool whole = true;   // false: a line or the file itself could not be read
    bool operator==(const Left&) const = default;
};
// None when no run left a record. Read line by line: rows naming an export not among `known`
// and repeated rows are left out, so memory follows the known exports, not the file. A record
// that is not a regular file or cannot be read gives no roots and is not whole.
std::optional<Left> left(const QSet<QString>& known);

// Moves a record that could not be read aside, beside it and never over anything, so that the
// next run can write its own: where it is now, or none when it could not be moved.
std::optional<QString> setAside();

Counts countsSince(const Root& root);

} // namespace Cleanup::RunRecord
