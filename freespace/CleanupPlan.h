#pragma once
#include "freespace/CleanupRecords.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

// Which messages of one export may leave the mail client, and why each other one stays. Planning
// only reads the export's files; it never writes and never asks the mail client.
namespace Cleanup {

// Why a message stays in the mail client or is skipped, in declaration order.
enum class Reason {
    notInManifest,
    noMetadata,
    noOutlookID,
    fileMissing,
    sizeChanged,
    hashChanged,
    unread,
    flagged,
    tooRecent,
    alreadyDeleted,
    unreadableDestination, // "destination-unreachable"
    identityMismatch,
    unsupportedAccount,
    contentMismatch,
    contentUnknown,
    batchHeld,
    invalidCopy,
    sameMessage,
    notInOutlook,
};
QString reasonText(Reason reason);
std::optional<Reason> reasonFrom(const QString& text); // exactly the 19 texts

// A message that may leave the mail client: its metadata, and size and SHA-256 from MANIFEST.csv.
struct Candidate {
    Meta meta;
    qint64 bytes = 0;
    QString sha;
    bool operator==(const Candidate& other) const;
};

// A message that stays.
struct Exclusion {
    QString path;
    Reason reason = Reason::notInManifest;
    bool operator==(const Exclusion& other) const;
};

struct Plan {
    QList<Candidate> eligible;
    QList<Exclusion> excluded;
    bool operator==(const Plan&) const = default;
};

// Progress of planning: paths done, paths in all.
using Progress = std::function<void(qsizetype done, qsizetype total)>;

// The plan of every row of root + "MANIFEST.csv" (`root` ends with "/"); the first test that
// applies decides each path: metadata, a valid mail-client id, the account, the ledger's last
// row, a message already eligible under another file, the file itself, the keep rules. With
// `rehash` the files are hashed and checked as whole messages; with `trustUntouched` a file not
// modified later than 2 s after MANIFEST.csv is trusted unhashed. `allowedAccounts` none: every
// account. `progress` sees every 25th path and the end. An unreadable manifest: the empty plan;
// a ledger that is there but cannot be read: every path excluded as unreadableDestination.
Plan plan(const QString& root, const Filters& filters, const QDateTime& now, bool rehash,
          const std::optional<QSet<QString>>& allowedAccounts = std::nullopt,
          bool trustUntouched = false, const Progress& progress = {});

// The file test of one exported copy; none when the copy is fine. A path that is not a plain
// relative ".eml" path staying inside the root is treated as a missing file.
std::optional<Reason> fileProblem(const QString& root, const ManifestRow& row, bool rehash,
                                  const std::optional<QDateTime>& untouchedSince = std::nullopt);

// The keep rule for one message: unread, flagged (flag 1 only) or too recent, else none.
std::optional<Reason> keepReason(const Meta& meta, const Filters& filters, const QDateTime& now);

// keepReason() for many messages against the same rules at the same time. Working out a
// received time in local time asks the system's time zone each time; a message received days
// before the recent rule's limit (most of them) is answered from its text alone.
class KeepTest {
public:
    KeepTest(const Filters& filters, const QDateTime& now);
    std::optional<Reason> reason(const Meta& meta) const;

private:
    Filters filters_;
    QDateTime now_;
    QString clearlyOlder_; // received texts below it are older than the limit by over a day
};

// The plan with the candidates the keep rule keeps moved to the end of `excluded`.
Plan applyKeep(const Plan& plan, const Filters& filters, const QDateTime& now);

// The plan with the candidates of accounts not allowed moved to the end of `excluded`; none
// allows every account, an empty set none.
Plan restrictAccounts(const Plan& plan, const std::optional<QSet<QString>>& allowed);

// A text that changes whenever MANIFEST.csv, MANIFEST-META.csv or DELETED.csv of any of the
// roots appears, disappears, or changes size or modification time.
QString fingerprint(const QStringList& roots);

} // namespace Cleanup

Q_DECLARE_TYPEINFO(Cleanup::Candidate, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(Cleanup::Exclusion, Q_RELOCATABLE_TYPE);
