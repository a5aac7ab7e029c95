#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The record of a removal run under way, kept in the support folder from before the run's first
// write until its history is written. A run cut short (the program quit or died) leaves it
// behind: the exports it was working on, each with the size its ledger had when the run began,
// so what the run did can be read back from the rows appended since.
namespace Cleanup::RunRecord {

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
// now. False when it could not be written, or a root would break its table.
bool begin(const QStringList& roots);

// Added just before the run's history lines are appended: the history's size then, so that
// after a crash between those lines and end() they are found, and not written a second time.
bool markHistory(qint64 historySize);

// The record removed once the run's history is written; false when it stays.
bool end();

// What a run cut short left: its exports, and where its history lines begin once their writing
// started.
struct Left {
    QList<Root> roots;
    std::optional<qint64> historyFrom;
    bool operator==(const Left&) const = default;
};
// None when no run left a record. A record that cannot be read counts as none (its lines that
// are damaged are left out).
std::optional<Left> left();

Counts countsSince(const Root& root);

} // namespace Cleanup::RunRecord
