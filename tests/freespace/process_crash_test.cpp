// The free-space program at a terminal (dovane-freespace), over two real exports and the real
// stand-in engine, killed again and again: removal, purge and restore are each cut short at
// seeded moments, either the program together with its engine while the engine is in the middle
// of a message, or the engine alone. After every kill the program reviews (which settles
// interrupted runs) and the files and the mailbox must keep the invariants; afterwards it goes
// on, and at the end every message is back in its folder once. A seed reproduces a sequence of
// kills: DOVANE_CRASH_SEED=N. The program also meets support-folder records that are huge or no
// files at all, and what killed runs left behind.
#include "engine/CleanExchange.h"
#include "foundation/ExclusiveLock.h"
#include "foundation/History.h"
#include "foundation/Paths.h"
#include "foundation/State.h"
#include "foundation/Texts.h"
#include "freespace/CleanupCsv.h"
#include "freespace/CleanupFields.h"
#include "freespace/CleanupModel.h"
#include "freespace/CleanupText.h"
#include "freespace/EngineGateway.h"
#include "freespace/Recovery.h"
#include "freespace/RunRecord.h"
#include "freespace/WriterLock.h"
#include "platform/MailClientFacts.h"
#include "tests/freespace/StandInExport.h"
#include "tests/support/BoundedMemory.h"
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <functional>
#include <random>

#include <sys/stat.h>

namespace fx = mailbox_fixture;
using testing_support::baseDir;

namespace {

// Where a run is cut short: in its engine's `step`-th message of the first run of `mode`, either
// by killing the program and the engine there, or by the engine dying there on its own; or, with
// `atAnswer`, the program and its engine killed once the engine did all its work and before the
// program heard of it.
struct ProgramKill {
    QStringList command;
    QString mode;
    int step = 0;
    bool program = true;
    bool atAnswer = false;
    QString text() const {
        if (atAnswer) return command.join(u' ') + " once " + mode + " did its work";
        return command.join(u' ') + " at " + mode + " step " + QString::number(step) +
               (program ? " (program and engine)" : " (engine)");
    }
    QString fault() const {
        if (atAnswer) return mode + "\thang-at-answer\t1\n";
        return mode + (program ? "\thang-after\t" : "\tcrash-after\t") + QString::number(step) +
               "\n";
    }
};

// Twice the address space the program and its engine take to review here, and less than a
// 200 MB record read whole takes.
constexpr qint64 kReviewSpace = qint64(512) << 20;

bool alive(qint64 pid) {
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close > 0 && text.mid(close + 2, 1) != "Z";
}

class ProcessCrash : public StandInExport {
protected:
    void SetUp() override {
        StandInExport::SetUp();
        fx::account("work", "Lucru", "imap", "imap.gmail.com"); // its moved messages are purged
        fx::account("home", "Acasa", "exchange");               // its stay in Deleted Items
        ASSERT_TRUE(State::set("cleanupOn", "1"));
        ASSERT_TRUE(State::set("cleanupExchange", "1"));
    }

    static void deliver(const QString& account, int n) {
        for (int i = 0; i < n; ++i) {
            const QString name = QString("%1%2.M.h:2,S").arg(account).arg(i);
            const QString path = fx::folder(account, "") + "/cur/" + name;
            testing_support::writeFile(path, QString("From: a@example.org\r\nSubject: %1 %2\r\n"
                                                     "Message-ID: <%1.%2@example.org>\r\n\r\n"
                                                     "body %2 of %1\r\n")
                                                 .arg(account)
                                                 .arg(i)
                                                 .toUtf8());
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(
                file.setFileTime(fx::kSpring.addSecs(3600 * i), QFileDevice::FileModificationTime));
        }
    }

    // Runs the program with the faults given; a program that stops in a hung engine is killed
    // there together with its engine, unless `onHang` (told the engine's pid) takes over and says
    // the program goes on. Gives the exit status, or -1 when it was killed. With `memoryLimit`
    // set, the program and its engines run with that much address space.
    int drive(const QStringList& arguments, const QString& faultLines = {},
              const std::function<bool(qint64 engine)>& onHang = {}) {
        const QString hung = fx::root() + "/standin-hung.txt";
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DOVANE_FAULTS", faultLines);
        // Keep-awake finds no system bus: the program holds nothing on the real machine.
        env.insert("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + baseDir() + "/no-bus");
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (memoryLimit > 0)
            program.setChildProcessModifier(
                [limit = memoryLimit] { testing_support::limitAddressSpace(limit); });
        program.start(testing_support::buildDir() + "/bin/dovane-freespace", arguments);
        if (!program.waitForStarted(30000)) return -2;
        while (!program.waitForFinished(20)) {
            if (!QFile::exists(hung)) continue;
            const qint64 engine = testing_support::readFile(hung).trimmed().toLongLong();
            if (onHang && onHang(engine)) {
                QFile::remove(hung);
                continue;
            }
            ::kill(pid_t(program.processId()), SIGKILL);
            program.waitForFinished(30000);
            if (engine > 0) ::kill(pid_t(engine), SIGKILL);
            for (int i = 0; i < 1500 && engine > 0 && alive(engine); ++i)
                QThread::msleep(20);
            QFile::remove(hung);
            return -1;
        }
        output = QString::fromUtf8(program.readAllStandardOutput());
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    }

    // The value printed on the program's line `name`.
    QString printed(const QString& name) const {
        for (const QString& line : output.split(u'\n'))
            if (line.startsWith(name + u' ')) return line.mid(name.size() + 1);
        return {};
    }

    // The kills of one seed: removal, purge, then restore, each at an early step of an engine
    // mode that the command always runs (so each killed run leaves work for the next ones). The
    // first export's messages are purged and come back by import, the second's by moving back.
    static QList<ProgramKill> kills(quint32 seed, const QStringList& roots) {
        std::mt19937 random(seed);
        const auto pick = [&](const QStringList& from) {
            return from[int(random() % quint32(from.size()))];
        };
        QList<ProgramKill> out;
        const auto add = [&](const QStringList& command, const QStringList& modes) {
            out.append({command, pick(modes), int(random() % 4), random() % 3 != 0});
        };
        // One removal run is killed in its removals whatever the seed.
        out.append({{"run", "--yes"}, "clean-delete", 1, true});
        for (int i = 0; i < 12; ++i)
            add({"run", "--yes"}, {"clean-check", "clean-delete"});
        // Every message of the first purge gone for good, none of its rows written.
        out.append({{"purge"}, "clean-purge", 0, true, true});
        for (int i = 0; i < 6; ++i)
            add({"purge"}, {"clean-purge"});
        for (int i = 0; i < 12; ++i) {
            if (random() % 3 == 0)
                add({"restore", roots[1]}, {"clean-moveback"});
            else
                add({"restore", roots[0]}, {"clean-ident", "clean-restore", "clean-check"});
        }
        return out;
    }

    // Every message that left its folder has, before it left, a pending row and an intent.
    static QStringList writtenAhead(const QStringList& roots, const crash::Mailbox& before,
                                    const crash::Mailbox& now) {
        QSet<QString> intents, pending;
        for (const QString& root : roots) {
            for (const QByteArray& line :
                 testing_support::readFile(root + Cleanup::walFile).split('\n')) {
                const QStringList f =
                    Cleanup::csvParseLine(QString::fromUtf8(line)).value_or(QStringList());
                if (f.value(0) == "intent" && f.size() == 4) intents.insert(Cleanup::nfc(f[2]));
            }
            for (const Cleanup::LedgerRow& row : Cleanup::readLedger(root))
                if (row.status == Cleanup::Status::pending)
                    pending.insert(Cleanup::nfc(row.meta.outlookID));
        }
        QStringList out;
        for (const FakeMailClient::Message& m : before) {
            const auto it = now.constFind(m.meta.outlookID);
            if (it != now.constEnd() && !it->trashed) continue;
            const QString id = Cleanup::nfc(m.meta.outlookID);
            if (!intents.contains(id) || !pending.contains(id))
                out.append("I6: " + id + " left its folder without a pending row and an intent");
        }
        return out;
    }

    // The invariants after a kill and a review; in the middle of a restore a message may be
    // back before its row says so.
    QStringList broken(const QStringList& roots, const crash::Mailbox& before, bool restoring) {
        EngineGateway engine;
        const crash::Mailbox now = standInMailbox();
        QStringList out = crash::removedHaveIntactCopies(roots, before, now);
        // Never twice in its folder, not even in the middle of a restore.
        for (const QString& line : crash::mailboxRestored(before, now))
            if (line.contains(" times, not 1") && !line.contains(" is there 0 times"))
                out.append(line);
        if (!restoring)
            out += crash::ledgerMatchesMailbox(roots, now) + writtenAhead(roots, before, now);
        out += crash::secondRecoveryChangesNothing(roots, engine, standInMailbox);
        out += crash::filesWellFormed(roots);
        return out;
    }

    // The removal runs the history records as stopped.
    static int stoppedRuns() {
        int n = 0;
        for (const HistoryEvent& e : History::read())
            n += e.type == "canceled" && e.a == "cleanup";
        return n;
    }

    // An export of `n` messages of the work account, known from the history.
    QString removable(int n) {
        deliver("work", n);
        learnIds();
        const QString root = exportFolders({"work/Inbox"}, "DestA");
        EXPECT_TRUE(History::append("export", "1", "0", root));
        return root;
    }

    // Four messages of the work account exported and moved to Deleted Items: what a purge takes.
    QString removedToPurge() {
        const QString root = removable(4);
        EXPECT_EQ(drive({"run", "--yes"}), 0) << output.toStdString();
        EXPECT_EQ(statuses(root), QStringList(4, "deleted"));
        return root;
    }

    QString output;
    qint64 memoryLimit = 0; // bytes of address space; 0: no limit
};

TEST_F(ProcessCrash, KilledAtSeededMomentsRemovalPurgeAndRestoreEndAsIfNeverKilled) {
    const quint32 seed = qEnvironmentVariableIsSet("DOVANE_CRASH_SEED")
                             ? quint32(qEnvironmentVariableIntValue("DOVANE_CRASH_SEED"))
                             : std::random_device{}();
    SCOPED_TRACE("DOVANE_CRASH_SEED=" + std::to_string(seed));
    deliver("work", 30);
    deliver("home", 10);
    learnIds();
    const QStringList roots{exportFolders({"work/Inbox"}, "DestA"),
                            exportFolders({"home/Inbox"}, "DestB")};
    ASSERT_FALSE(roots.contains(QString()));
    for (const QString& root : roots)
        ASSERT_TRUE(History::append("export", "1", "0", root));
    const crash::Mailbox before = standInMailbox();
    ASSERT_EQ(before.size(), 40);

    ASSERT_EQ(drive({"review"}), 0) << output.toStdString();
    EXPECT_EQ(printed("exports"), "2");
    EXPECT_EQ(printed("eligible"), "40");

    // What the kills of a phase left undone is finished, uninterrupted, before the next phase.
    const auto finish = [&](const QString& phase) {
        if (phase == "run") {
            drive({"run", "--yes"});
            ASSERT_EQ(drive({"review"}), 0);
            EXPECT_EQ(printed("eligible"), "0") << output.toStdString();
        } else if (phase == "purge") {
            ASSERT_EQ(drive({"purge"}), 0) << output.toStdString();
        } else if (phase == "restore") {
            for (const QString& root : roots)
                ASSERT_EQ(drive({"restore", root}), 0) << output.toStdString();
        }
    };
    QString phase;
    int killed = 0;  // the program killed with its engine, where its engine stopped
    int runsCut = 0; // removal runs killed in their removals: each is recorded as stopped, once
    const QList<ProgramKill> schedule = kills(seed, roots);
    for (const ProgramKill& kill : schedule) {
        SCOPED_TRACE(kill.text().toStdString());
        if (phase != kill.command[0]) finish(phase);
        phase = kill.command[0];
        const int stoppedBefore = stoppedRuns();
        const bool cut = drive(kill.command, kill.fault()) == -1;
        killed += cut;
        // Only a removal run removes: killed there, it was under way. A kill elsewhere cuts at
        // most one run, one killed before its first removal.
        const bool inRemoval = cut && kill.mode == "clean-delete";
        runsCut += inRemoval;
        ASSERT_EQ(drive({"review"}), 0) << output.toStdString();
        const QStringList problems = broken(roots, before, phase == "restore");
        ASSERT_EQ(problems, QStringList()) << problems.join("\n").toStdString();
        if (inRemoval)
            EXPECT_EQ(stoppedRuns(), stoppedBefore + 1) << "the run killed in its removals";
        else
            EXPECT_LE(stoppedRuns(), stoppedBefore + 1);
        EXPECT_FALSE(QFile::exists(Cleanup::RunRecord::path()))
            << "a review records the run it found cut";
    }
    finish(phase);
    std::printf("program killed at %d of %d moments, %d removal runs in their removals\n", killed,
                int(schedule.size()), runsCut);
    EXPECT_GE(killed, 8) << "the kills must reach the runs they aim at";
    EXPECT_GE(runsCut, 1);
    ASSERT_EQ(drive({"review"}), 0);
    EXPECT_EQ(statuses(roots[0]), QStringList(30, "restored"));
    EXPECT_EQ(statuses(roots[1]), QStringList(10, "restored"));
    const crash::Mailbox after = standInMailbox();
    EXPECT_EQ(crash::mailboxRestored(before, after), QStringList());
    EXPECT_EQ(crash::removedHaveIntactCopies(roots, before, after), QStringList());
    EXPECT_EQ(crash::ledgerMatchesMailbox(roots, after), QStringList());
    EXPECT_EQ(crash::filesWellFormed(roots), QStringList());
    EXPECT_FALSE(QFile::exists(fx::root() + "/standin-hung.txt"));
}

// The program takes the window's single-instance lock: with the window open it touches nothing.
TEST_F(ProcessCrash, AnotherInstanceKeepsTheProgramOut) {
    deliver("work", 3);
    learnIds();
    const QString root = exportFolders({"work/Inbox"}, "DestA");
    ASSERT_TRUE(History::append("export", "1", "0", root));
    {
        const ExclusiveLock window(Paths::instanceLock());
        ASSERT_TRUE(window.held());
        EXPECT_EQ(drive({"run", "--yes"}), 1);
        EXPECT_EQ(printed("error"), "Dovane is already open.");
        EXPECT_EQ(inDeletedItems(), 0);
        EXPECT_EQ(Cleanup::ledgerSize(root), 0);
    }
    EXPECT_EQ(drive({"run", "--yes"}), 0) << output.toStdString();
    EXPECT_EQ(printed("deleted"), "3");
}

// Exit status 2 whenever the program left undone what it was asked: a run whose removals the
// mail client could not confirm, a purge or a restore that another run kept out of the export.
TEST_F(ProcessCrash, ItsExitStatusTellsWhenItLeftWorkUndone) {
    deliver("work", 4);
    learnIds();
    const QString root = exportFolders({"work/Inbox"}, "DestA");
    ASSERT_TRUE(History::append("export", "1", "0", root));
    const auto running = [](bool on) {
        platform::MailClientFacts facts;
        facts.running = on;
        testing_support::writeFile(fx::root() + u'/' + platform::MailClientFacts::fileName(),
                                   facts.serialize());
    };
    // The mail client closes in the middle of the first removal, which then ends.
    const int status = drive({"run", "--yes"}, "clean-delete\thang-after\t1\n", [&](qint64 engine) {
        running(false);
        ::kill(pid_t(engine), SIGKILL);
        for (int i = 0; i < 1500 && alive(engine); ++i)
            QThread::msleep(20);
        return true;
    });
    EXPECT_EQ(status, 2) << output.toStdString();
    EXPECT_EQ(printed("pending"), "4");
    running(true);
    ASSERT_EQ(drive({"review"}), 0) << output.toStdString(); // settles them
    ASSERT_EQ(drive({"run", "--yes"}), 0) << output.toStdString();
    ASSERT_EQ(statuses(root), QStringList(4, "deleted"));

    {
        const Cleanup::WriterLock other(root); // another run works on the export
        ASSERT_TRUE(other.held());
        EXPECT_EQ(drive({"purge"}), 2) << output.toStdString();
        EXPECT_EQ(printed("error"),
                  CleanupModel::blockedText("cl.purge", Cleanup::Blocked::busy, {root}));
        EXPECT_EQ(drive({"restore", root}), 2) << output.toStdString();
        EXPECT_EQ(printed("left"), "4");
    }
    EXPECT_EQ(drive({"purge"}), 0) << output.toStdString();
    EXPECT_EQ(drive({"restore", root}), 0) << output.toStdString();
    EXPECT_EQ(statuses(root), QStringList(4, "restored"));
}

// The engine killed once it purged the whole batch, before its answer: the purge asks where the
// messages are at once and ends as if the engine had answered. The fault keeps the engine's
// quick front out, so the engine that hangs is the one serving the purge.
TEST_F(ProcessCrash, APurgeWhoseEngineDiesBeforeItsAnswerEndsAsIfItHadAnswered) {
    const QString root = removedToPurge();
    const QString faults = fx::root() + "/standin-faults.tsv";
    testing_support::writeFile(faults, "clean-purge\thang-at-answer\t1\n");
    int died = 0;
    const int status = drive({"purge"}, {}, [&](qint64 engine) {
        QFile::remove(faults); // the question where the messages are is answered
        ::kill(pid_t(engine), SIGKILL);
        for (int i = 0; i < 1500 && alive(engine); ++i)
            QThread::msleep(20);
        died += alive(engine) ? 0 : 1;
        return true;
    });
    EXPECT_EQ(died, 1) << "the engine serving the purge died before its answer";
    EXPECT_EQ(status, 0) << output.toStdString();
    EXPECT_EQ(printed("message"), CleanupModel::purgeText(4, 0));
    EXPECT_EQ(printed("error"), "");
    EXPECT_EQ(inDeletedItems(), 0);
    EXPECT_EQ(statuses(root), QStringList(4, "purged"));
    EXPECT_FALSE(Cleanup::needsRecovery(root));
}

// An engine that answers neither the purge nor where the messages are: the purge says so in its
// own words and leaves work undone, which the next purge finishes.
TEST_F(ProcessCrash, APurgeWithoutAnyAnswerSaysSoAndExitsTwo) {
    const QString root = removedToPurge();
    EXPECT_EQ(drive({"purge"}, "clean-purge\tcrash-after\t0\n"), 2) << output.toStdString();
    EXPECT_EQ(printed("message"), CleanupModel::purgeText(0, 0));
    EXPECT_EQ(printed("error"), CleanupModel::unansweredText(4));
    EXPECT_EQ(inDeletedItems(), 4);
    EXPECT_EQ(statuses(root), QStringList(4, "deleted"));

    EXPECT_EQ(drive({"purge"}), 0) << output.toStdString();
    EXPECT_EQ(printed("message"), CleanupModel::purgeText(4, 0));
    EXPECT_EQ(statuses(root), QStringList(4, "purged"));
    EXPECT_FALSE(Cleanup::needsRecovery(root));
}

// 200 MB of rows in the list of added exports, the record of moved exports or a cut run's record:
// thousands of folders that are no exports, and the export itself, over and over. The review reads
// them line by line, each folder once, with an address space that a file read whole would overflow.
TEST_F(ProcessCrash, AReviewReadsHugeRecordsInBoundedMemory) {
    const QString root = removable(4);
    const QByteArray known = root.toUtf8();
    struct Case {
        const char* what;
        QString path;
        std::function<QByteArray(int)> line;
    };
    const QList<Case> cases{
        {"added exports", Paths::addedExports(),
         [&](int i) {
             return i % 100 == 0 ? known + "\t2026-01-01 10:00\n"
                                 : "/nowhere/Export-" + QByteArray::number(i % 5000) +
                                       "/\t2026-01-01 10:00\n";
         }},
        {"moves of other folders", Paths::exportMoves(),
         [&](int i) {
             const QByteArray n = QByteArray::number(i);
             return "move\t/nowhere/A-" + n + "/\t/nowhere/B-" + n + "/\t2026-01-01 10:00\n";
         }},
        {"a cut run's record", Cleanup::RunRecord::path(),
         [&](int i) {
             return i % 100 == 0 ? known + "\t0\n"
                                 : "/nowhere/Export-" + QByteArray::number(i) + "/\t0\n";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::writeRows(c.path, 200'000'000, c.line);
        memoryLimit = kReviewSpace;
        ASSERT_EQ(drive({"review"}), 0) << output.toStdString();
        memoryLimit = 0;
        EXPECT_EQ(printed("exports"), "1");
        EXPECT_EQ(printed("eligible"), "4");
        QFile::remove(c.path);
    }
    EXPECT_EQ(stoppedRuns(), 1) << "the cut run is recorded once";
}

// A FIFO where the cut run's record lies: the review names where it set it aside, and the run
// that follows removes as if it had never been there.
TEST_F(ProcessCrash, AFifoInTheRecordsPlaceIsNamedAndSetAside) {
    removable(4);
    ASSERT_EQ(::mkfifo(QFile::encodeName(Cleanup::RunRecord::path()).constData(), 0600), 0);
    ASSERT_EQ(drive({"review"}), 0) << output.toStdString();
    const QStringList aside =
        QDir(Paths::support()).entryList({"cleanup-run.tsv.unread-*"}, QDir::System);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(
        printed("message"),
        AT("cl.recovered.unread", {{"p", CleanupModel::displayPath(Paths::support() + aside[0])}}));
    EXPECT_EQ(drive({"run", "--yes"}), 0) << output.toStdString();
    EXPECT_EQ(printed("deleted"), "4");
}

// A kill before the rename of the run's record left its temporary file, and one in the middle of
// a question to the engine its exchange folder: the program's next start sweeps both.
TEST_F(ProcessCrash, WhatKilledRunsLeftIsSweptAtTheNextStart) {
    Paths::ensure();
    const QString temporary = Cleanup::RunRecord::path() + ".tmp-0123456789abcdef";
    testing_support::writeFile(temporary, "/cut/\t0\n");
    const QString exchange = CleanExchange::makePrivateFolder(CleanExchange::kCleanPrefix);
    ASSERT_FALSE(exchange.isEmpty());
    for (const QString name : {"lock", "spec.tsv", "out.tsv"})
        testing_support::writeFile(exchange + name, "x\n");
    const timespec old[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(exchange).constData(), old, 0), 0);

    ASSERT_EQ(drive({"review"}), 0) << output.toStdString();
    EXPECT_FALSE(QFile::exists(temporary));
    EXPECT_FALSE(QFileInfo::exists(exchange));
}

} // namespace
