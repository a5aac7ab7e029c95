/*
 * Forwards each call to the wrapped gateway, but puts a check ahead of the two that remove
 * messages. The check copies the synced prefix of the ledger and the write-ahead log into a folder
 * beside the violations file, reads that copy back and looks up each requested id in it. Breaches
 * are appended to the violations file, which violations() later splits into lines. A breach does
 * not stop the removal.
 */
#include "tests/freespace/harness/AssertingGateway.h"

#include "freespace/CleanupFields.h"
#include "freespace/CleanupFiles.h"
#include "freespace/CleanupText.h"
#include "freespace/CleanupWal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace crash {
namespace {

// The first `size` bytes of the file at `from`, written to `to`.
bool copyPrefix(const QString& from, const QString& to, qint64 size) {
    // A source that can't be opened gives an empty copy and still counts as success, so a ledger
    // not yet written reads as one without rows. False means that the copy could not be written.
    QFile in(from), out(to);
    QByteArray bytes;
    if (in.open(QIODevice::ReadOnly)) bytes = in.read(size);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size();
}

} // namespace

AssertingGateway::AssertingGateway(Cleanup::OutlookGateway& inner, QString root,
                                   const KillSwitch& files, QString violationsFile)
    : inner_(inner), root_(std::move(root)), files_(files),
      violationsFile_(std::move(violationsFile)) {}

bool AssertingGateway::exists(const QString& outlookID) {
    return inner_.exists(outlookID);
}

bool AssertingGateway::identityMatches(const Cleanup::Meta& meta) {
    return inner_.identityMatches(meta);
}

void AssertingGateway::deleteMessage(const QString& outlookID) {
    // The check has to come first: the inner call may end the process, and a breach found after it
    // would then never be noted.
    check({outlookID});
    inner_.deleteMessage(outlookID);
}

QSet<QString> AssertingGateway::identityMatchesBatch(const QList<Cleanup::Meta>& metas) {
    return inner_.identityMatchesBatch(metas);
}

void AssertingGateway::deleteBatch(const QStringList& outlookIDs) {
    check(outlookIDs);
    inner_.deleteBatch(outlookIDs);
}

QHash<QString, Cleanup::ContentCheck>
AssertingGateway::contentCheck(const QList<Cleanup::ContentItem>& items) {
    return inner_.contentCheck(items);
}

std::optional<QSet<QString>> AssertingGateway::existsBatch(const QStringList& outlookIDs) {
    return inner_.existsBatch(outlookIDs);
}

void AssertingGateway::check(const QStringList& outlookIDs) {
    // Counts calls, not messages: a deleteBatch of five ids adds one.
    ++requests_;
    // The synced part of both files, read by the program's own readers.
    const QString durable = QFileInfo(violationsFile_).absolutePath() + "/durable/";
    // This also creates the folder of the violations file, without which note() could not open it.
    QDir().mkpath(durable);
    for (const QString& name : {Cleanup::ledgerFile, Cleanup::walFile})
        if (!copyPrefix(root_ + name, durable + name, files_.syncedSize(root_ + name)))
            return note("the synced files could not be read");
    const QHash<QString, Cleanup::LedgerRow> last = Cleanup::latest(Cleanup::readLedger(durable));
    QHash<QString, QStringList> intentBatches; // id -> open batches with its undecided intent
    for (const Cleanup::WAL::Open& open : Cleanup::WAL::unfinished(durable))
        for (const Cleanup::WAL::Undecided& u : open.undecided)
            intentBatches[Cleanup::nfc(u.outlookID)].append(open.batch);

    for (const QString& id : outlookIDs) {
        const auto row = last.constFind(Cleanup::nfc(id));
        if (row == last.constEnd() || row->status != Cleanup::Status::pending) {
            note("removal of " + id + " without a synced pending row");
            continue;
        }
        // The batches must agree: a pending row of batch B2 is a breach when the id's only
        // undecided intent is in open batch B1. An id with no intent gives an empty list here and
        // is noted too.
        if (!intentBatches.value(Cleanup::nfc(id)).contains(row->batch))
            note("removal of " + id + " without a synced intent of batch " + row->batch);
    }
}

void AssertingGateway::note(const QString& text) const {
    QFile file(violationsFile_);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) file.write(text.toUtf8() + '\n');
}

QStringList AssertingGateway::violations(const QString& violationsFile) {
    QFile file(violationsFile);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace crash
