// A restore of 500 removed messages from an export whose MANIFEST.csv has grown to some 200 MB
// (the 500 rows among a great many others): every message is imported again from its verified
// copy, 25 at a time, through a mail client held in memory. Runs once: the time, and "peak_MB" /
// "grown_MB", the process's peak resident size during the restore.
//   DOVANE_MANIFEST_BENCH_MB   size of MANIFEST.csv in MB (default 200)
//   DOVANE_MANIFEST_BENCH_DIR  where the export is made once and kept
//                              (default: a new temporary folder, removed at the end)
#include "base/Sha256.h"
#include "bench/PeakMemory.h"
#include "freespace/CleanupCsv.h"
#include "freespace/CleanupFields.h"
#include "freespace/CleanupFiles.h"
#include "freespace/Restore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int kMessages = 500;

qint64 manifestBytes() {
    const char* n = std::getenv("DOVANE_MANIFEST_BENCH_MB");
    return (n && *n ? std::atoll(n) : 200) * 1000 * 1000;
}

QByteArray message(int i) {
    return "From: a@example.org\r\nSubject: Mesaj " + QByteArray::number(i) + "\r\nMessage-ID: <" +
           QByteArray::number(i) + "@example.org>\r\n\r\nCorpul " + QByteArray::number(i) + "\r\n";
}

QByteArray manifestLine(const QString& path, qint64 bytes, const QString& sha, const QString& id) {
    return Cleanup::csvLine({path, QString::number(bytes), sha, id}).toUtf8() + '\n';
}

// The mail client, which holds none of the messages and takes every import.
class Client final : public Cleanup::RestoreGateway, public Cleanup::OutlookGateway {
public:
    std::optional<QSet<QString>> presentIdentities(const QList<Cleanup::LedgerRow>&) override {
        return QSet<QString>();
    }
    QHash<QString, QString> importMessages(const QList<Cleanup::ImportItem>& items) override {
        QHash<QString, QString> out;
        for (const Cleanup::ImportItem& item : items)
            out.insert(item.row.meta.path, QString::number(++next_));
        return out;
    }
    QSet<QString> verifyImported(const QList<Cleanup::VerifyItem>& items) override {
        QSet<QString> out;
        for (const Cleanup::VerifyItem& item : items)
            out.insert(item.newID);
        return out;
    }
    QHash<QString, QString> moveBack(const QList<Cleanup::LedgerRow>&) override { return {}; }
    bool exists(const QString&) override { return false; }
    bool identityMatches(const Cleanup::Meta&) override { return false; }
    void deleteMessage(const QString&) override {}
    QHash<QString, Cleanup::ContentCheck>
    contentCheck(const QList<Cleanup::ContentItem>&) override {
        return {};
    }

private:
    int next_ = 500000;
};

// The export with its copies, its long manifest and a ledger that lists every message purged.
struct Export {
    QTemporaryDir dir;
    QString root;
    QList<Cleanup::LedgerRow> rows;

    Export()
        : root(qEnvironmentVariable("DOVANE_MANIFEST_BENCH_DIR", dir.path()) +
               QStringLiteral("/Dovane-Export_bench/")) {
        QDir().mkpath(root + "Lucru/Inbox");
        QByteArray wanted;
        for (int i = 0; i < kMessages; ++i) {
            Cleanup::LedgerRow row;
            row.batch = QStringLiteral("P2026-03-14");
            row.time = QStringLiteral("2026-03-14 10:00:00");
            row.status = Cleanup::Status::purged;
            row.meta.path = QStringLiteral("Lucru/Inbox/%1.eml").arg(i);
            row.meta.outlookID = QString::number(100000 + i);
            row.meta.messageID = QStringLiteral("<%1@example.org>").arg(i);
            row.meta.account = QStringLiteral("Lucru");
            row.meta.folder = QStringLiteral("Inbox");
            row.meta.folderID = QStringLiteral("7");
            row.meta.received = QStringLiteral("2024-05-01 10:00:00");
            row.meta.subject = QStringLiteral("Mesaj %1").arg(i);
            const QByteArray data = message(i);
            row.sha = QString::fromStdString(Sha256::hex(data.constData(), size_t(data.size())));
            row.bytes = data.size();
            rows.append(row);
            wanted += manifestLine(row.meta.path, row.bytes, row.sha, row.meta.messageID);
            QFile copy(root + row.meta.path);
            if (!copy.exists() &&
                (!copy.open(QIODevice::WriteOnly) || copy.write(data) != data.size()))
                root.clear();
        }
        if (root.isEmpty()) return;
        QFile ledger(root + Cleanup::ledgerFile);
        if (!ledger.exists() && !Cleanup::appendLedger(root, rows)) root.clear();
        QFile manifest(root + Cleanup::manifestFile);
        if (root.isEmpty() || manifest.exists()) return;
        if (!manifest.open(QIODevice::WriteOnly)) {
            root.clear();
            return;
        }
        // The asked rows half-way down, among the others.
        QByteArray chunk = "path,bytes,sha256,message_id\n";
        const QString otherSha(64, u'a');
        qint64 written = 0;
        bool placed = false;
        for (qint64 i = 0; written < manifestBytes(); ++i) {
            chunk += manifestLine(
                QStringLiteral("Lucru/Arhiva/2019/%1 Raport lunar de activitate.eml").arg(i),
                20000 + i % 5000, otherSha, QStringLiteral("<r%1@example.org>").arg(i));
            if (!placed && written >= manifestBytes() / 2) {
                chunk += wanted;
                placed = true;
            }
            if (chunk.size() < (1 << 20)) continue;
            if (manifest.write(chunk) != chunk.size()) root.clear();
            written += chunk.size();
            chunk.clear();
        }
        if (manifest.write(chunk) != chunk.size()) root.clear();
    }
};

void BM_RestoreOverALongManifest(benchmark::State& state) {
    static Export made;
    if (made.root.isEmpty()) {
        state.SkipWithError("the export could not be made");
        return;
    }
    Cleanup::RestoreOutcome out;
    bench_memory::measure(state, [&] {
        // Every run starts from the same ledger: the messages are purged again.
        QFile::remove(made.root + Cleanup::ledgerFile);
        Cleanup::appendLedger(made.root, made.rows);
        Client client;
        out = Cleanup::restore(made.root, made.rows, client, client);
    });
    state.counters["manifest_MB"] = double(QFile(made.root + Cleanup::manifestFile).size()) / 1e6;
    state.counters["imported"] = double(out.imported);
    state.counters["problems"] = double(out.problems.size() + out.notVerified.size());
}
BENCHMARK(BM_RestoreOverALongManifest)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
