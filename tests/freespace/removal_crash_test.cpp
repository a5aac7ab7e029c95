// The removal run killed at every step of its batches, in a forked child: recovery and a second
// run must then end where one uninterrupted run ends, keeping every invariant on the way, and an
// export the run had not reached stays as it was.
#include "freespace/CleanupWal.h"
#include "freespace/Recovery.h"
#include "tests/freespace/RemovalFixture.h"

#include <QMap>

using crash::Action;
using crash::Ending;
using testing_support::baseDir;

namespace {

const QByteArray kPending = ",\"pending\",";
const QByteArray kDeleted = ",\"deleted\",";
const QByteArray kBegin = "\"begin\",";
const QByteArray kIntent = "\"intent\",";
const QByteArray kEnd = "\"end\",";
const QString kLedger = QStringLiteral("DELETED.csv");
const QString kLog = QStringLiteral(".dovane-delete.wal");

// Where in a run a point lies: its batch (from 1), a message of that batch (from 0), and that
// message's number in the whole run (from 1).
struct Place {
    int batch = 1;
    int index = 0;
    int ordinal = 1;
};

enum class Position { first, middle, last };

// A run of `count` messages in batches of `size`.
struct Shape {
    int size;
    int count;

    int batches() const { return (count + size - 1) / size; }
    int sizeOf(int batch) const { return std::min(size, count - (batch - 1) * size); }
    Place place(Position p) const {
        const int batch = p == Position::first    ? 1
                          : p == Position::middle ? (batches() + 1) / 2
                                                  : batches();
        const int n = sizeOf(batch);
        const int index = p == Position::first ? 0 : p == Position::middle ? (n - 1) / 2 : n - 1;
        return {batch, index, (batch - 1) * size + index + 1};
    }
};

// Where the child dies: at a write of the files, or in a call to the mail client.
struct Kill {
    QString name;
    std::optional<crash::FilePoint> file;
    std::optional<crash::PersistentMailClient::Death> call;
};

QList<Kill> sweepPoints(const Place& at) {
    QList<Kill> points;
    const auto file = [&](const QString& name, const QString& f, const QByteArray& marker, int n,
                          Action action, qint64 bytes = 0) {
        points.append({name, crash::FilePoint{{f, marker, n}, action, bytes}, std::nullopt});
    };
    const auto call = [&](const QString& name, const QString& c, int n, int after) {
        points.append({name, std::nullopt, crash::PersistentMailClient::Death{c, n, after}});
    };
    file("K0 after the checks, before the pending rows", kLedger, kPending, at.batch,
         Action::dieBefore);
    for (const qint64 m : {1, 60, -60, -1})
        file("K1 pending rows cut after " + QString::number(m), kLedger, kPending, at.batch,
             Action::dieCut, m);
    file("K2 after the pending rows' sync", kLedger, kPending, at.batch, Action::dieAfterSync);
    // "begin" and the intents of a batch are one write, its final rows another, its results
    // and "end" a third: cut in its first record, or before its last byte.
    const qint64 cut = at.index == 0 ? 20 : -1;
    file("K3 the intents cut", kLog, kIntent, at.batch, Action::dieCut, cut);
    file("K3 after the intents' sync", kLog, kIntent, at.batch, Action::dieAfterSync);
    call("K4 before the removal", "deleteBatch", at.batch, 0);
    call("K5 inside the removal", "deleteBatch", at.batch, at.index + 1);
    call("K6 before the presence question", "existsBatch", at.batch, 0);
    file("K7 the final rows cut", kLedger, kDeleted, at.batch, Action::dieCut, cut);
    file("K8 between the final rows and the results", kLedger, kDeleted, at.batch,
         Action::dieAfterSync);
    file("K9 the results cut", kLog, kEnd, at.batch, Action::dieCut, cut);
    file("K9 before the results and the end", kLog, kEnd, at.batch, Action::dieBefore);
    return points;
}

// Every message of the mail client in or out of its folder, and every export's latest states.
QMap<QString, QString> endState(const QStringList& roots, const FakeMailClient& client) {
    QMap<QString, QString> state;
    for (const FakeMailClient::Message& m : client.messages)
        state.insert("client " + m.meta.outlookID, m.trashed ? "out" : "in");
    for (int r = 0; r < roots.size(); ++r)
        for (const Cleanup::LedgerRow& row : Cleanup::latest(Cleanup::readLedger(roots[r])))
            state.insert("export " + QString::number(r) + " " + row.meta.outlookID,
                         Cleanup::statusText(row.status));
    return state;
}

class RemovalCrash : public RemovalFixture {
protected:
    const QString a = exportRoot("A"), b = exportRoot("B");
    QString stateFile() const { return baseDir() + "/mail-client.json"; }

    // Export A of `count` messages, export B of three, one of them removed by an earlier run,
    // the mail client holding them all; then B's files and the mail client before any run.
    void setUpExports(int count) {
        testing_support::clearBase();
        crash::PersistentMailClient client(stateFile());
        makeExport(a, 1000, count, client);
        makeExport(b, 2000, 3, client);
        original = client.messages;
        {
            crash::AssertingGateway gateway(client, b, files, violationsFile());
            ASSERT_EQ(outcome(Cleanup::execute(b, planned(b).mid(2), gateway)).deleted, 1);
        }
        ASSERT_TRUE(client.save());
        untouchedB = bFiles();
        untouchedMailOfB = mailOf(client, "20");
    }
    QByteArray bFiles() const {
        return testing_support::readFile(b + kLedger) + "|" + testing_support::readFile(b + kLog);
    }
    static QString mailOf(const FakeMailClient& client, const QString& prefix) {
        QStringList out;
        for (const FakeMailClient::Message& m : client.messages)
            if (m.meta.outlookID.startsWith(prefix))
                out.append(m.meta.outlookID + (m.trashed ? " out" : " in"));
        out.sort();
        return out.join(", ");
    }

    // Both exports, as the controller runs them: A, then B.
    void runBoth(FakeMailClient& client, int size, const std::function<bool()>& goOn = {}) {
        for (const QString& root : {a, b}) {
            crash::AssertingGateway gateway(client, root, files, violationsFile());
            const Cleanup::Execution e =
                Cleanup::execute(root, planned(root), gateway, size, true, goOn);
            if (e.error || e.outcome.cancelled) return;
        }
    }

    // The end state of one uninterrupted run over both exports.
    QMap<QString, QString> uninterrupted(const Shape& shape) {
        setUpExports(shape.count);
        crash::PersistentMailClient client(stateFile());
        runBoth(client, shape.size);
        return endState({a, b}, client);
    }

    // After a run that ended early: B as it was, recovery keeps every invariant, and a second
    // run ends where an uninterrupted one does.
    // A run that was not killed goes on to B; `reachedB` says so.
    void recoverAndContinue(const Shape& shape, const QMap<QString, QString>& expected,
                            bool answered = true, bool reachedB = false) {
        crash::PersistentMailClient client(stateFile());
        if (!reachedB) {
            EXPECT_EQ(bFiles(), untouchedB);
            EXPECT_EQ(mailOf(client, "20"), untouchedMailOfB);
        }
        client.answersExistence = answered;
        const QStringList rows = statuses(a);
        Cleanup::recover(a, client);
        Cleanup::recover(b, client);
        if (!answered) {
            EXPECT_EQ(statuses(a), rows); // every pending message stays so
            EXPECT_TRUE(Cleanup::needsRecovery(a));
            EXPECT_TRUE(Cleanup::WAL::unfinished(a).isEmpty());
            client.answersExistence = true;
            Cleanup::recover(a, client);
        }
        EXPECT_FALSE(Cleanup::needsRecovery(a));
        if (!reachedB) {
            EXPECT_EQ(bFiles(), untouchedB);
        }
        EXPECT_EQ(crash::afterRemoval({a, b}, original, client, violationsFile()), QStringList());
        runBoth(client, shape.size);
        EXPECT_EQ(crash::afterRemoval({a, b}, original, client, violationsFile()), QStringList());
        EXPECT_EQ(endState({a, b}, client), expected);
    }

    // Runs both exports in a child that dies at the point.
    Ending killedRun(const Shape& shape, const Kill& kill) {
        if (kill.file) files.arm(*kill.file);
        const Ending ending = crash::runForked([&] {
            crash::PersistentMailClient client(stateFile());
            client.death = kill.call;
            runBoth(client, shape.size);
        });
        files.disarm();
        return ending;
    }

    crash::Mailbox original;
    QByteArray untouchedB;
    QString untouchedMailOfB;
};

TEST_F(RemovalCrash, KillSweep) {
    const QList<Shape> shapes{{1, 5}, {3, 8}, {25, 60}};
    for (const Shape& shape : shapes) {
        const QMap<QString, QString> expected = uninterrupted(shape);
        for (const Position position : {Position::first, Position::middle, Position::last}) {
            const Place at = shape.place(position);
            for (const Kill& kill : sweepPoints(at)) {
                SCOPED_TRACE(QString("batches of %1, message %2 (batch %3): %4")
                                 .arg(shape.size)
                                 .arg(at.ordinal)
                                 .arg(at.batch)
                                 .arg(kill.name)
                                 .toStdString());
                setUpExports(shape.count);
                const Ending ending = killedRun(shape, kill);
                ASSERT_EQ(crash::endingText(ending), "killed");
                recoverAndContinue(shape, expected);
                if (HasFailure()) return;
            }
        }
    }
}

TEST_F(RemovalCrash, KilledAfterTheChecksBeforeTheFirstWrite) {
    const Shape shape{3, 8};
    const QMap<QString, QString> expected = uninterrupted(shape);
    setUpExports(shape.count);
    const Ending ending = killedRun(
        shape, {"K0", crash::FilePoint{{kLedger, kPending, 2}, Action::dieBefore}, std::nullopt});
    ASSERT_EQ(crash::endingText(ending), "killed");
    EXPECT_EQ(statuses(a).size(), 6); // the first batch only
    recoverAndContinue(shape, expected);
}

TEST_F(RemovalCrash, StoppedByTheUserBeforeTheRemoval) {
    const Shape shape{3, 8};
    const QMap<QString, QString> expected = uninterrupted(shape);
    setUpExports(shape.count);
    {
        crash::PersistentMailClient client(stateFile());
        int asked = 0;
        runBoth(client, shape.size, [&] { return ++asked < 4; });
        EXPECT_EQ(mailOf(client, "100"), "1000 out, 1001 out, 1002 out, 1003 in, 1004 in, "
                                         "1005 in, 1006 in, 1007 in");
    }
    recoverAndContinue(shape, expected);
}

TEST_F(RemovalCrash, PresenceQuestionWithoutAnAnswer) {
    const Shape shape{3, 8};
    const QMap<QString, QString> expected = uninterrupted(shape);
    setUpExports(shape.count);
    {
        crash::PersistentMailClient client(stateFile());
        client.unansweredExistsQuestions = {2};
        runBoth(client, shape.size);
        ASSERT_TRUE(client.save());
        EXPECT_TRUE(Cleanup::needsRecovery(a));
    }
    recoverAndContinue(shape, expected, true, true);
}

TEST_F(RemovalCrash, WriteAheadFailures) {
    const Shape shape{3, 8};
    const QMap<QString, QString> expected = uninterrupted(shape);
    const QList<std::pair<QString, crash::FilePoint>> table{
        {"no space for the pending rows", {{kLedger, kPending, 2}, Action::failWrite, 70, ENOSPC}},
        {"I/O error on the pending rows", {{kLedger, kPending, 2}, Action::failWrite, 0, EIO}},
        {"pending rows not synced", {{kLedger, kPending, 2}, Action::failSync, 0, EIO}},
        {"no space for begin", {{kLog, kBegin, 2}, Action::failWrite, 4, ENOSPC}},
        {"begin not synced", {{kLog, kBegin, 2}, Action::failSync, 0, EIO}},
        {"I/O error on the intents", {{kLog, kIntent, 2}, Action::failWrite, 0, EIO}},
        {"the intents not synced", {{kLog, kIntent, 2}, Action::failSync, 0, EIO}},
    };
    for (const auto& [name, point] : table) {
        SCOPED_TRACE(name.toStdString());
        setUpExports(shape.count);
        {
            crash::PersistentMailClient client(stateFile());
            files.arm(point);
            runBoth(client, shape.size);
            EXPECT_TRUE(files.fired());
            files.disarm();
            // The failing batch never reached the mail client.
            EXPECT_EQ(mailOf(client, "100"), "1000 out, 1001 out, 1002 out, 1003 in, 1004 in, "
                                             "1005 in, 1006 in, 1007 in");
        }
        recoverAndContinue(shape, expected);
    }
}

TEST_F(RemovalCrash, RecoveryWhileTheMailClientNeverAnswers) {
    const Shape shape{3, 8};
    const QMap<QString, QString> expected = uninterrupted(shape);
    for (const Kill& kill : {Kill{"K4", std::nullopt, {{"deleteBatch", 2, 0}}},
                             Kill{"K5", std::nullopt, {{"deleteBatch", 2, 2}}},
                             Kill{"K6", std::nullopt, {{"existsBatch", 2, 0}}}}) {
        SCOPED_TRACE(kill.name.toStdString());
        setUpExports(shape.count);
        ASSERT_EQ(crash::endingText(killedRun(shape, kill)), "killed");
        recoverAndContinue(shape, expected, false);
    }
}

TEST_F(RemovalCrash, RecoveryKilledAtEachOfItsWrites) {
    const Shape shape{3, 8};
    const QMap<QString, QString> expected = uninterrupted(shape);
    // Killed in the second batch's removal after two of its three messages, so the recovery
    // writes a "deleted" row twice and a "failed" row once, each with its result, then "end".
    const Kill inRemoval{"K5", std::nullopt, {{"deleteBatch", 2, 2}}};
    setUpExports(shape.count);
    ASSERT_EQ(crash::endingText(killedRun(shape, inRemoval)), "killed");
    {
        crash::PersistentMailClient client(stateFile());
        ASSERT_EQ(Cleanup::recover(a, client), 3);
    }
    const QMap<QString, QString> recovered =
        endState({a, b}, crash::PersistentMailClient(stateFile()));

    QList<std::pair<QString, crash::FilePoint>> points;
    for (int n = 1; n <= 3; ++n) {
        points.append(
            {"row " + QString::number(n) + " cut", {{kLedger, {}, n}, Action::dieCut, 30}});
        points.append(
            {"after row " + QString::number(n), {{kLedger, {}, n}, Action::dieAfterSync}});
    }
    for (int n = 1; n <= 4; ++n) {
        points.append(
            {"log record " + QString::number(n) + " cut", {{kLog, {}, n}, Action::dieCut, 5}});
        points.append(
            {"after log record " + QString::number(n), {{kLog, {}, n}, Action::dieAfterSync}});
    }
    for (const auto& [name, point] : points) {
        SCOPED_TRACE(name.toStdString());
        setUpExports(shape.count);
        ASSERT_EQ(crash::endingText(killedRun(shape, inRemoval)), "killed");
        files.arm(point);
        const Ending ending = crash::runForked([&] {
            crash::PersistentMailClient client(stateFile());
            Cleanup::recover(a, client);
        });
        files.disarm();
        ASSERT_EQ(crash::endingText(ending), "killed");
        {
            crash::PersistentMailClient client(stateFile());
            Cleanup::recover(a, client);
            EXPECT_EQ(endState({a, b}, client), recovered);
        }
        recoverAndContinue(shape, expected);
    }
}

} // namespace
