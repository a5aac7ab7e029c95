#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// How the last restore of each export went, for the card the archive browser shows long after
// the restore: one line per restore pass in restore-report.tsv (support folder), appended only.
namespace RestoreReport {

struct Entry {
    QDateTime time;      // when the pass ended
    qint64 total = 0;    // messages asked for, those without metadata included
    qint64 restored = 0; // imported or moved back
    qint64 skipped = 0;  // already in the mail client
    qint64 folders = 0;  // missing folders made again
    qint64 bad = 0;      // not restored, or not confirmed
    qint64 left = 0;     // not processed because the restore was stopped
    qint64 inOutlook() const { return restored + skipped; }
    bool complete() const { return bad == 0 && left == 0; }
    bool operator==(const Entry&) const = default;
};

// Appends the entry's line for the export folder `root`; false when it was not written.
bool save(const QString& root, const Entry& entry);

// The last valid line saved for the export folder, also when it was saved before the folder was
// moved through the program; none without one.
std::optional<Entry> latest(const QString& root);

// What the export's ledger tells when the file has no line for it: how many messages are now
// restored and when the last one was. None without a restored message with a readable time.
std::optional<Entry> fromLedger(const QString& root);

// The export's last restore as it stands: its last line, unless the ledger recorded anything
// later (a removal or a restore made since), else what the ledger tells.
std::optional<Entry> last(const QString& root);

// The card's texts: a date label such as "3 MAR, 14:05", the headline and the detail lines.
QString dateLabel(const QDateTime& time);
QString headline(const Entry& entry);
QStringList details(const Entry& entry);

} // namespace RestoreReport
