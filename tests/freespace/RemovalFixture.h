#pragma once
// Exports of plain messages and a mail client holding the same messages, for the tests of the
// removal run and its recovery; the run's gateway checks the write-ahead rule at every removal.
#include "freespace/CleanupCsv.h"
#include "freespace/CleanupFiles.h"
#include "freespace/CleanupPlan.h"
#include "freespace/RemovalRun.h"
#include "tests/freespace/FakeMailClient.h"
#include "tests/freespace/PlanExport.h"
#include "tests/freespace/harness/CrashHarness.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestHome.h"

#include <QFile>

class RemovalFixture : public HomeTest {
protected:
    static QString exportRoot(const QString& name) {
        return testing_support::baseDir() + "/Dovane-Export_2026-01-01_1000_" + name + "/";
    }
    static QString violationsFile() { return testing_support::baseDir() + "/violations.txt"; }

    // An export at `root` of `count` messages with the ids from `firstId` on, every one also in
    // `client` with the content of its file. Gives their metadata in manifest order.
    static QList<Cleanup::Meta> makeExport(const QString& root, int firstId, int count,
                                           FakeMailClient& client) {
        PlanExport made(root);
        QList<Cleanup::Meta> metas;
        for (int i = 0; i < count; ++i) {
            const Cleanup::Meta m = PlanExport::meta(QString::number(firstId + i));
            made.add(m);
            client.add(m, PlanExport::content(m));
            metas.append(m);
        }
        made.write();
        return metas;
    }

    static Cleanup::Candidate candidate(const Cleanup::Meta& m) {
        const QByteArray data = PlanExport::content(m);
        return {m, data.size(), PlanExport::sha(data)};
    }
    static QList<Cleanup::Candidate> candidates(const QList<Cleanup::Meta>& metas) {
        QList<Cleanup::Candidate> out;
        for (const Cleanup::Meta& m : metas)
            out.append(candidate(m));
        return out;
    }
    // What a plan of the export offers now (no keep rule).
    static QList<Cleanup::Candidate> planned(const QString& root) {
        return Cleanup::plan(root, {false, false, 0}, QDateTime::currentDateTime(), false).eligible;
    }

    static QList<QStringList> walRecords(const QString& root) {
        return Cleanup::csvParseLines(
            QString::fromUtf8(testing_support::readFile(root + ".dovane-delete.wal")));
    }
    // The kinds and counts of the log's records, as "begin 3", "intent", "result deleted", "end".
    static QStringList walShape(const QString& root) {
        QStringList out;
        for (const QStringList& r : walRecords(root)) {
            const QString kind = r.value(0);
            out.append(kind == "begin"    ? kind + " " + r.value(2)
                       : kind == "result" ? kind + " " + r.value(3)
                                          : kind);
        }
        return out;
    }
    static QStringList statuses(const QString& root) {
        QStringList out;
        for (const Cleanup::LedgerRow& row : Cleanup::readLedger(root))
            out.append(row.meta.outlookID + " " + Cleanup::statusText(row.status));
        return out;
    }
    static bool exists(const QString& path) { return QFile::exists(path); }

    // The run, through a gateway that checks the write-ahead rule; what it did or its error.
    Cleanup::Execution run(const QString& root, const QList<Cleanup::Candidate>& list,
                           Cleanup::OutlookGateway& client, int batchSize = 25,
                           bool sampling = true, const std::function<bool()>& goOn = {},
                           const std::function<void(int, int)>& progress = {}) {
        crash::AssertingGateway gateway(client, root, files, violationsFile());
        return Cleanup::execute(root, list, gateway, batchSize, sampling, goOn, progress);
    }
    static Cleanup::Outcome outcome(const Cleanup::Execution& e) {
        EXPECT_EQ(e.error, std::nullopt);
        return e.outcome;
    }
    static std::optional<Cleanup::RunError> error(const Cleanup::Execution& e) { return e.error; }

    void TearDown() override {
        EXPECT_EQ(crash::removalsWrittenAhead(violationsFile()), QStringList());
        HomeTest::TearDown();
    }

    crash::KillSwitch files{false}; // records every sync, so the gateway knows what is on disk
};
