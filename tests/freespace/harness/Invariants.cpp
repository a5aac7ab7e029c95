/*
 * Turns what a run left on disk and in the mail client into lines that name each breach.
 * ExportView loads an export's metadata, manifest and latest ledger rows for the check of removed
 * messages, while checkLines judges the raw lines of the ledger and the log through shapeOf and a
 * Format for each kind of file. The mailboxes are passed in as snapshots;
 * secondRecoveryChangesNothing is the one check that acts, as it runs the recovery itself.
 * afterRemoval joins the checks of a removal; mailboxRestored is not among them and has to be
 * called separately.
 */
#include "tests/freespace/harness/Invariants.h"

#include "base/Sha256.h"
#include "export/Exporter.h"
#include "freespace/CleanupCsv.h"
#include "freespace/CleanupFields.h"
#include "freespace/CleanupFiles.h"
#include "freespace/CleanupText.h"
#include "freespace/Recovery.h"
#include "tests/freespace/harness/AssertingGateway.h"

#include <QFile>
#include <QMap>

#include <algorithm>

namespace crash {
namespace {

using Cleanup::Status;

// An entry under the original id settles the question, trashed or not. The search by identity is
// for an id that is gone, since a message imported again may come back under a new one.
bool inFolder(const Mailbox& now, const FakeMailClient::Message& original) {
    const auto m = now.constFind(original.meta.outlookID);
    if (m != now.constEnd()) return !m->trashed;
    const QString identity = FakeMailClient::identity(original.meta);
    for (const FakeMailClient::Message& other : now)
        if (!other.trashed && other.meta.folderID == original.meta.folderID &&
            FakeMailClient::identity(other.meta) == identity)
            return true;
    return false;
}

// Unlike inFolder, this goes by the id alone: a copy under another id does not count as present.
bool presentById(const Mailbox& now, const QString& id) {
    const auto m = now.constFind(id);
    return m != now.constEnd() && !m->trashed;
}

// What one export holds of each message: its copy's path, the SHA-256 its manifest row gives
// and its latest ledger row.
struct ExportView {
    explicit ExportView(const QString& root) : root(root) {
        for (const Cleanup::Meta& meta : Cleanup::readMeta(root))
            paths.insert(meta.outlookID, meta.path);
        // The first row of a path wins, so a later row for the same path does not change the
        // expected hash. Keys are normalized here and at the lookup, so that two Unicode spellings
        // of one path meet.
        for (const Cleanup::ManifestRow& row :
             Cleanup::readManifest(root).value_or(QList<Cleanup::ManifestRow>()))
            if (const QString key = Cleanup::nfc(row.path); !shas.contains(key))
                shas.insert(key, row.sha);
        latest = Cleanup::latest(Cleanup::readLedger(root));
    }

    // Removed for good or to Deleted Items, with its copy intact.
    bool removedWithCopy(const QString& outlookID) const {
        const auto row = latest.constFind(Cleanup::nfc(outlookID));
        if (row == latest.constEnd() ||
            (row->status != Status::deleted && row->status != Status::purged))
            return false;
        // The copy counts as intact when the id has a path, the path has a manifest row, and
        // hashing the file now gives that row's value. An id without metadata yields an empty path
        // and fails.
        const QString path = paths.value(outlookID);
        const auto sha = shas.constFind(Cleanup::nfc(path));
        return !path.isEmpty() && sha != shas.constEnd() &&
               Exporter::sha256(root + path).value_or(QString()) == *sha;
    }

    QString root;
    QHash<QString, QString> paths; // mail-client id -> relative path
    QHash<QString, QString> shas;  // relative path (NFC) -> its first manifest row's SHA-256
    QHash<QString, Cleanup::LedgerRow> latest;
};

// The marker for a file that can't be opened keeps it apart from an empty one, so a recovery that
// creates an empty file shows as a change.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

QMap<QString, QByteArray> snapshot(const QStringList& roots, const Mailbox& now) {
    QMap<QString, QByteArray> files;
    for (const QString& root : roots)
        for (const QString& name : {Cleanup::ledgerFile, Cleanup::walFile})
            files.insert(root + name, contents(root + name));
    // The prefix keeps message keys apart from file paths in the same map. A move to another
    // folder or a changed trashed flag alters the value and so shows up in the comparison.
    for (const FakeMailClient::Message& m : now)
        files.insert("mail client: " + m.meta.outlookID,
                     m.meta.folderID.toUtf8() + (m.trashed ? " trashed" : " in folder"));
    return files;
}

// How a line written as quoted fields joined by commas (or the start of one) is made up: the
// fields it opens and whether its last one is closed; fields -1 when it is not shaped so (two
// records run together, say).
struct Shape {
    int fields = 0;
    bool closed = false;
};

// Walks the bytes once. `"a","b"` gives 2 fields, closed; `"a","b` gives 2, not closed; `"a",`
// gives 1, not closed, as the next field has not opened. If `"c"` is appended to the second, the
// quote before c closes the field, and the c after it makes the result -1. An empty line gives 0
// fields.
Shape shapeOf(const QByteArray& line) {
    enum { open, inside, quote } state = open;
    int fields = 0;
    for (const char c : line) {
        if (state == open) {
            if (c != '"') return {-1, false};
            ++fields;
            state = inside;
        } else if (state == inside) {
            if (c == '"') state = quote;
        } else if (c == '"') {
            state = inside; // a doubled quote
        } else if (c == ',') {
            state = open;
        } else {
            return {-1, false};
        }
    }
    return {fields, state == quote};
}

// What a file's records look like: whether one is whole, and whether a start of one could be
// the beginning of a record (`kindWhole`: its first field is complete).
struct Format {
    // Whether the first line must be the ledger header, which may then appear nowhere else.
    bool header;
    bool (*whole)(const QStringList& fields);
    bool (*start)(const QStringList& fields, int opened, bool lastClosed);
};

bool wholeLedgerRow(const QStringList& fields) {
    return fields.size() == 16 && Cleanup::ledgerFrom(fields).has_value();
}

// The status is the third field and is checked once it is complete: with three fields opened and
// the last still unclosed, it may be cut short and is let through. Sixteen closed fields are no
// longer a start; wholeLedgerRow has to accept them.
bool ledgerRowStart(const QStringList& fields, int opened, bool lastClosed) {
    const bool statusWhole = opened > 3 || (opened == 3 && lastClosed);
    return (lastClosed ? opened < 16 : opened <= 16) &&
           (!statusWhole || Cleanup::statusFrom(fields.value(2)).has_value());
}

// The sizes include the kind itself. An unknown kind gives -1, which equals no field count and so
// is never a whole record.
int walRecordSize(const QString& kind) {
    static const QHash<QString, int> sizes{{"begin", 3}, {"intent", 4}, {"result", 4}, {"end", 2}};
    return sizes.value(kind, -1);
}

bool wholeWalRecord(const QStringList& fields) {
    return walRecordSize(fields.value(0)) == fields.size();
}

bool walRecordStart(const QStringList& fields, int opened, bool lastClosed) {
    const bool kindWhole = opened > 1 || lastClosed;
    // While the kind itself is cut, its size can't be looked up, so the longest record, 4 fields,
    // sets the limit. Once it is known the limit is its own: `"intent","x"` has 2 of 4 fields and
    // can be a start, while `"end","x"` has 2 of 2 and must pass as a whole record.
    const int size = kindWhole ? walRecordSize(fields.value(0)) : 4;
    return size > 0 && (lastClosed ? opened < size : opened <= size);
}

const Format kLedgerFormat{true, wholeLedgerRow, ledgerRowStart};
const Format kWalFormat{false, wholeWalRecord, walRecordStart};

void checkLines(const QString& path, const Format& format, QStringList& out) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;
    const QList<QByteArray> lines = file.readAll().split('\n');
    const QByteArray header = Cleanup::csvLine(Cleanup::ledgerHeader()).toUtf8();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        // An empty file splits into a single empty piece and stops here, before the header check,
        // so it gives no breach. An empty line further up goes on and is reported, being neither
        // whole nor torn.
        if (i == lines.size() - 1 && line.isEmpty()) break; // the file ends with a line feed
        const QString where = path + " line " + QString::number(i + 1);
        // The two sides differ in exactly two cases: the first line is not the header, or a later
        // line is.
        if (format.header && (i == 0) != (line == header)) {
            out.append(where + (i == 0 ? ": no header" : ": a second header"));
            continue;
        }
        if (format.header && i == 0) continue;
        const Shape shape = shapeOf(line);
        const QStringList fields =
            Cleanup::csvParseLine(QString::fromUtf8(line)).value_or(QStringList());
        // Both readings of the line must agree on the number of fields before the format judges
        // their contents.
        const bool whole = shape.closed && shape.fields == fields.size() && format.whole(fields);
        // A cut record: the start of one, alone on its line.
        const bool torn = shape.fields > 0 && format.start(fields, shape.fields, shape.closed);
        if (!whole && !torn)
            out.append(where + ": neither a record nor a cut one: " + QString::fromUtf8(line));
    }
}

} // namespace

QStringList removedHaveIntactCopies(const QStringList& roots, const Mailbox& before,
                                    const Mailbox& now) {
    QList<ExportView> exports;
    for (const QString& root : roots)
        exports.append(ExportView(root));
    QStringList out;
    for (const FakeMailClient::Message& m : before) {
        // The trashed flag in `before` is not consulted, so a message that was already in Deleted
        // Items there needs a recorded removal as well.
        if (inFolder(now, m)) continue;
        // One export with the row and the intact copy is enough; the others may know nothing of
        // the message. Row and copy must be in the same export, though.
        const bool recorded =
            std::any_of(exports.cbegin(), exports.cend(),
                        [&](const ExportView& e) { return e.removedWithCopy(m.meta.outlookID); });
        if (!recorded)
            out.append("I1: " + m.meta.outlookID +
                       " left its folder without an intact copy and a deleted or purged row");
    }
    // Mailbox is a hash without a fixed order; sorting makes the result the same from run to run.
    out.sort();
    return out;
}

QStringList ledgerMatchesMailbox(const QStringList& roots, const Mailbox& now) {
    QStringList out;
    for (const QString& root : roots)
        for (const Cleanup::LedgerRow& row : Cleanup::latest(Cleanup::readLedger(root))) {
            // False both for a trashed message and for one that is gone altogether, which is why
            // the deleted case below also asks whether the id exists. Rows that are neither
            // deleted nor failed give no line.
            const bool present = presentById(now, row.meta.outlookID);
            if (row.status == Status::deleted && present)
                out.append("I2: " + row.meta.outlookID + " is deleted in " + root +
                           " but still in its folder");
            if (row.status == Status::deleted && !now.contains(row.meta.outlookID))
                out.append("I2: " + row.meta.outlookID + " is deleted in " + root +
                           " but gone from the mail client: purged without its row");
            if (row.status == Status::failed && !present)
                out.append("I2: " + row.meta.outlookID + " is failed in " + root +
                           " but gone from its folder");
        }
    out.sort();
    return out;
}

QStringList secondRecoveryChangesNothing(const QStringList& roots, Cleanup::OutlookGateway& gateway,
                                         const MailboxNow& now) {
    // The caller must have run a first recovery already, otherwise its legitimate repairs would be
    // reported as changes. All roots are recovered before the second snapshot, so a change that
    // one root's recovery makes to another root's files is seen too.
    const QMap<QString, QByteArray> before = snapshot(roots, now());
    for (const QString& root : roots)
        Cleanup::recover(root, gateway);
    const QMap<QString, QByteArray> after = snapshot(roots, now());
    QStringList out;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (before.value(it.key()) != it.value()) out.append("I3: recovery changed " + it.key());
    return out;
}

QStringList filesWellFormed(const QStringList& roots) {
    QStringList out;
    for (const QString& root : roots) {
        checkLines(root + Cleanup::ledgerFile, kLedgerFormat, out);
        checkLines(root + Cleanup::walFile, kWalFormat, out);
    }
    for (QString& line : out)
        line.prepend("I4: ");
    return out;
}

QStringList mailboxRestored(const Mailbox& before, const Mailbox& now) {
    // The id is left out, because a restored message may have a new one. Identity, folder and
    // content hash together decide whether two messages are the same.
    const auto key = [](const FakeMailClient::Message& m) {
        return FakeMailClient::identity(m.meta) + " in " + m.meta.folderID + " " +
               QString::fromStdString(Sha256::hex(m.content.constData(), size_t(m.content.size())));
    };
    QMap<QString, int> expected, found;
    for (const FakeMailClient::Message& m : before)
        if (!m.trashed) ++expected[key(m)];
    for (const FakeMailClient::Message& m : now)
        if (!m.trashed) ++found[key(m)];
    QStringList out;
    // Counts are compared, so duplicates matter: a message expected twice and found once is
    // reported as there 1 times, not 2. One whose content changed gives two lines, since its old
    // key is found 0 times and its new key was not there before.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        if (found.value(it.key()) != it.value())
            out.append("I5: " + it.key() + " is there " + QString::number(found.value(it.key())) +
                       " times, not " + QString::number(it.value()));
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        if (!expected.contains(it.key())) out.append("I5: " + it.key() + " was not there before");
    return out;
}

QStringList removalsWrittenAhead(const QString& violationsFile) {
    // A missing file gives no lines and so no breach; note() creates it at the first one.
    QStringList out = AssertingGateway::violations(violationsFile);
    for (QString& line : out)
        line.prepend("I6: ");
    return out;
}

QStringList afterRemoval(const QStringList& roots, const Mailbox& before,
                         Cleanup::OutlookGateway& gateway, const MailboxNow& now,
                         const QString& violationsFile) {
    // The checks of copies and of ledger rows share this one snapshot. The recovery check takes
    // the function instead, because it needs the mailbox both before and after it acts.
    const Mailbox current = now();
    return removedHaveIntactCopies(roots, before, current) + ledgerMatchesMailbox(roots, current) +
           secondRecoveryChangesNothing(roots, gateway, now) + filesWellFormed(roots) +
           removalsWrittenAhead(violationsFile);
}

QStringList afterRemoval(const QStringList& roots, const Mailbox& before, FakeMailClient& client,
                         const QString& violationsFile) {
    // The client serves as the gateway and as the source of the snapshots. The lambda holds it by
    // reference, so each call copies the messages as they are at that moment, including what a
    // recovery has changed.
    return afterRemoval(
        roots, before, client, [&] { return client.messages; }, violationsFile);
}

} // namespace crash
