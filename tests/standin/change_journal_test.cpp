// The change journal of the stand-in's free-space modes: how it is read, that a run killed in
// the middle of a request loses no move and repeats none once the journal is folded, that
// folding it gives the tables a whole opening writes, that a fold killed before a table's rename
// ends as one never killed, and that a mailbox not as its tables say is answered as a whole
// opening would.
#include "engine/Engine.h"
#include "standin/Mailbox.h"
#include "standin/MailboxJournal.h"
#include "standin/MailboxTables.h"
#include "standin/Modes.h"
#include "tests/standin/MailboxFixture.h"
#include "tests/support/BuildTree.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <filesystem>

namespace fx = mailbox_fixture;
using testing_support::baseDir;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

TEST(ChangeJournalRead, LaterLinesWinACutLastLineIsLeftOutOddLinesAreCounted) {
    const QString path = baseDir() + "/journal.tsv";
    const struct {
        QByteArray text;
        qint64 next;
        std::map<int64_t, QString> places; // id: folder TAB base, or "gone"
        std::map<int64_t, QString> facts;
        qint64 damaged;
    } cases[] = {
        {"", 0, {}, {}, 0},
        {"M\t7\t3\tbase7\nM\t7\t4\tbase7\nD\t7\t100\t0\t3\n",
         0,
         {{7, "4\tbase7"}},
         {{7, "7\t100\t0\t3\n"}},
         0},
        {"D\t7\t100\t0\t\nX\t7\nnext\t12\nnext\t9\n", 12, {{7, "gone"}}, {}, 0},
        // A writer died in the middle of a line: what it began is not read.
        {"M\t7\t3\tbase7\nM\t8\t3\tba", 0, {{7, "3\tbase7"}}, {}, 0},
        {"M\t7\t3\nQ\t1\nM\t+7\t3\tb\nX\t0\nD\t7\t1\n\nM\t9\t3\tb9\n", 0, {{9, "3\tb9"}}, {}, 5},
    };
    for (const auto& c : cases) {
        writeFile(path, c.text);
        const auto read = ChangeJournal::read(QFile::encodeName(path).toStdString());
        ASSERT_TRUE(read) << c.text.toStdString();
        EXPECT_EQ(read->next, c.next) << c.text.toStdString();
        std::map<int64_t, QString> places, facts;
        for (const auto& [id, p] : read->places)
            places[id] =
                p.gone ? "gone" : QString::number(p.folder) + '\t' + QString::fromStdString(p.base);
        for (const auto& [id, row] : read->facts)
            facts[id] = QString::fromStdString(row);
        EXPECT_EQ(places, c.places) << c.text.toStdString();
        EXPECT_EQ(facts, c.facts) << c.text.toStdString();
        EXPECT_EQ(read->damaged, c.damaged) << c.text.toStdString();
        // A writer goes on where the last whole line ends.
        EXPECT_EQ(read->wholeBytes, c.text.lastIndexOf('\n') + 1) << c.text.toStdString();
    }
    QFile::remove(path);
    ASSERT_TRUE(QDir().mkpath(path)); // a folder where the journal should be: unreadable
    EXPECT_FALSE(ChangeJournal::read(QFile::encodeName(path).toStdString()));
}

class ChangeJournalTest : public MailboxHomeTest {
protected:
    void SetUp() override {
        MailboxHomeTest::SetUp();
        fx::account("work", "Work", "imap");
        for (int i = 0; i < kMessages; ++i)
            fx::message("work", "", QString("m%1.M.h:2,S").arg(i, 2, 10, QChar('0')),
                        fx::kReceived.addDays(i));
        fx::folder("work", ".Projects");
        const auto ids = fx::messageIds();
        for (int i = 0; i < kMessages; ++i)
            ids_.append(ids.value(QString("m%1").arg(i, 2, 10, QChar('0'))));
        const auto folders = fx::folderIds();
        inbox_ = folders.value("work/Inbox");
        trash_ = folders.value("work/Deleted Items");
        ASSERT_FALSE(ids_.contains(QString()));
    }

    // Runs a free-space mode in the real engine: its answer and out.tsv's lines.
    QStringList engine(const QString& mode, const QStringList& rows, const QStringList& extra,
                       QString* answer) {
        const QString spec = baseDir() + "/x/spec.tsv", out = baseDir() + "/x/out.tsv";
        QFile::remove(out);
        writeFile(spec, (rows.join('\n') + '\n').toUtf8());
        *answer = Engine::runSync(QStringList{mode, spec, out} + extra);
        return QString::fromUtf8(readFile(out)).split('\n', Qt::SkipEmptyParts);
    }

    // Each message's folder id and origin, by its place in ids_, as a whole opening finds them.
    QStringList placesNow() const { return fx::placesOf(ids_); }

    static constexpr int kMessages = 12;
    QStringList ids_;
    QString inbox_, trash_;
};

TEST_F(ChangeJournalTest, AKilledDeleteLosesNoMoveAndRepeatsNoneOnceTheJournalIsFolded) {
    const qsizetype files = QDir(fx::root() + "/work/cur").count();
    writeFile(fx::root() + "/standin-faults.tsv", "clean-delete\tcrash-after\t5\n");
    QString answer;
    engine("clean-delete", ids_, {"trash"}, &answer);
    EXPECT_EQ(answer, ""); // killed at its sixth message
    QFile::remove(fx::root() + "/standin-faults.tsv");
    ASSERT_TRUE(QFile::exists(MailboxJournal::path(fx::root())));

    // The quick existence question reads the journal the run left.
    QStringList expected;
    for (int i = 0; i < kMessages; ++i)
        expected.append(ids_[i] + (i < 5 ? "\tmissing" : "\tok"));
    EXPECT_EQ(engine("clean-check", ids_, {}, &answer), expected);

    {
        Mailbox box(fx::root());
        ASSERT_TRUE(box.save());
    }
    EXPECT_FALSE(QFile::exists(MailboxJournal::path(fx::root())));
    QStringList places;
    for (int i = 0; i < kMessages; ++i)
        places.append(i < 5 ? trash_ + " from " + inbox_ : inbox_ + " from ");
    EXPECT_EQ(placesNow(), places);

    // Asked again for all: the five moved already stay as they are, with their origin.
    QStringList deleted;
    for (const QString& id : ids_)
        deleted.append(id + "\tdeleted");
    EXPECT_EQ(engine("clean-delete", ids_, {"trash"}, &answer), deleted);
    EXPECT_EQ(answer, "OK\n");
    places.fill(trash_ + " from " + inbox_);
    EXPECT_EQ(placesNow(), places);
    EXPECT_EQ(QDir(fx::root() + "/work/.Deleted Items/cur").count(), files);
    EXPECT_EQ(QDir(fx::root() + "/work/cur").count(), files - kMessages);
}

// Killed between a move's journal lines and its rename, the message is still where it was, as if
// never asked: asked again, it goes to Deleted Items with its origin.
TEST_F(ChangeJournalTest, AMoveKilledBeforeItsRenameKeepsItsOrigin) {
    writeFile(fx::root() + "/standin-faults.tsv", "clean-delete\tcrash-in-move\t3\n");
    QString answer;
    engine("clean-delete", ids_, {"trash"}, &answer);
    EXPECT_EQ(answer, ""); // killed at its fourth move
    QFile::remove(fx::root() + "/standin-faults.tsv");

    QStringList expected;
    for (int i = 0; i < kMessages; ++i)
        expected.append(ids_[i] + (i < 3 ? "\tmissing" : "\tok"));
    EXPECT_EQ(engine("clean-check", ids_, {}, &answer), expected);
    {
        Mailbox box(fx::root());
        ASSERT_TRUE(box.save());
    }
    QStringList places;
    for (int i = 0; i < kMessages; ++i)
        places.append(i < 3 ? trash_ + " from " + inbox_ : inbox_ + " from ");
    EXPECT_EQ(placesNow(), places);

    QStringList deleted;
    for (const QString& id : ids_)
        deleted.append(id + "\tdeleted");
    EXPECT_EQ(engine("clean-delete", ids_, {"trash"}, &answer), deleted);
    places.fill(trash_ + " from " + inbox_);
    EXPECT_EQ(placesNow(), places);
}

TEST_F(ChangeJournalTest, FoldingWritesTheTablesAWholeOpeningWrites) {
    QStringList purge = ids_.mid(0, 3), trash = ids_.mid(3, 4);
    ASSERT_EQ(Modes::run("clean-delete", {baseDir() + "/p.tsv", baseDir() + "/o.tsv", "purge"}),
              "ERR\tother\tspec"); // no request yet: nothing written
    writeFile(baseDir() + "/p.tsv", (purge.join('\n') + '\n').toUtf8());
    writeFile(baseDir() + "/t.tsv", (trash.join('\n') + '\n').toUtf8());
    ASSERT_EQ(Modes::run("clean-delete", {baseDir() + "/p.tsv", baseDir() + "/o.tsv", "purge"}),
              "OK");
    ASSERT_EQ(Modes::run("clean-delete", {baseDir() + "/t.tsv", baseDir() + "/o.tsv", "trash"}),
              "OK");
    {
        Mailbox box(fx::root()); // a label on a message the journal holds
        ASSERT_TRUE(box.addCategory(ids_[4], "Kept"));
        ASSERT_TRUE(box.record());
    }
    ASSERT_TRUE(QFile::exists(MailboxJournal::path(fx::root())));
    const QString copy = baseDir() + "/Copy";
    std::filesystem::copy(fx::root().toStdString(), copy.toStdString(),
                          std::filesystem::copy_options::recursive);
    ASSERT_TRUE(MailboxJournal::fold(fx::root()));
    EXPECT_FALSE(QFile::exists(MailboxJournal::path(fx::root())));
    {
        Mailbox box(copy);
        ASSERT_TRUE(box.save());
    }
    for (const char* table : {"/ids.tsv", "/messages.tsv"})
        EXPECT_EQ(readFile(fx::root() + table), readFile(copy + table)) << table;
    const Mailbox box(fx::root());
    EXPECT_EQ(box.message(ids_[0]), nullptr);
    ASSERT_NE(box.message(ids_[4]), nullptr);
    EXPECT_EQ(box.message(ids_[4])->facts.categories, QStringList{"Kept"});
    EXPECT_EQ(box.message(ids_[4])->facts.origin, inbox_);
}

// A fold killed once it wrote a table's new text, before renaming it into place, leaves the
// journal and that temporary file; the next run sweeps the file, folds again and ends as a run
// never killed.
TEST_F(ChangeJournalTest, AFoldKilledBeforeItsTableRenameEndsAsOneNeverKilled) {
    // A journal past its bound: the next run that opens the mailbox folds it first.
    QByteArray lines;
    for (int round = 0; lines.size() <= ChangeJournal::kFoldBytes; ++round)
        for (const QString& id : ids_)
            lines += "D\t" + id.toUtf8() + "\t" +
                     QByteArray::number(fx::kReceived.toSecsSinceEpoch()) + "\t0\t\tLot" +
                     QByteArray::number(round) + "\n";
    writeFile(MailboxJournal::path(fx::root()), lines);
    const QString pristine = baseDir() + "/Pristine", uninterrupted = baseDir() + "/Uninterrupted";
    std::filesystem::copy(fx::root().toStdString(), pristine.toStdString(),
                          std::filesystem::copy_options::recursive);
    const QStringList trash = ids_.mid(0, 3);
    QStringList deleted;
    for (const QString& id : trash)
        deleted.append(id + "\tdeleted");
    const auto reset = [&](const QString& to) {
        QDir(to).removeRecursively();
        std::filesystem::copy(pristine.toStdString(), to.toStdString(),
                              std::filesystem::copy_options::recursive);
    };
    // Every file of the mailbox but the id index (a cache), with a digest of its bytes.
    const auto contents = [](const QString& root) {
        QStringList files;
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!path.endsWith("/ids-index.bin"))
                files.append(
                    path.mid(root.size()) + ' ' +
                    QCryptographicHash::hash(readFile(path), QCryptographicHash::Sha1).toHex());
        }
        files.sort();
        return files;
    };
    QString answer;
    reset(uninterrupted);
    qputenv("DOVANE_MAILBOX", uninterrupted.toUtf8());
    ASSERT_EQ(engine("clean-delete", trash, {"trash"}, &answer), deleted);
    qputenv("DOVANE_MAILBOX", fx::root().toUtf8());
    const auto expected = contents(uninterrupted);
    ASSERT_LT(QFileInfo(uninterrupted + "/" + ChangeJournal::kFileName).size(), 1024); // folded

    for (const char* table : {"ids.tsv", "messages.tsv"}) {
        SCOPED_TRACE(table);
        reset(fx::root());
        qputenv("LD_PRELOAD", QByteArray(testing_support::buildTree()) +
                                  "/tests/standin/dovane_die_at_rename.so");
        qputenv("DOVANE_DIE_AT_RENAME", QByteArray("/") + table);
        engine("clean-delete", trash, {"trash"}, &answer);
        qunsetenv("LD_PRELOAD");
        qunsetenv("DOVANE_DIE_AT_RENAME");
        EXPECT_EQ(answer, ""); // killed
        EXPECT_EQ(QDir(fx::root()).entryList({QString(table) + ".tmp-*"}, QDir::Files).size(), 1);

        EXPECT_EQ(engine("clean-delete", trash, {"trash"}, &answer), deleted);
        EXPECT_EQ(contents(fx::root()), expected);
    }
}

TEST_F(ChangeJournalTest, AMailboxNotAsItsTablesSayIsAnsweredAsAWholeOpeningWould) {
    const QString cur = fx::root() + "/work/cur/";
    // Moved by hand, removed by hand, and a file no table knows yet.
    ASSERT_TRUE(QFile::rename(cur + "m00.M.h:2,S", fx::root() + "/work/.Projects/cur/m00.M.h:2,S"));
    ASSERT_TRUE(QFile::remove(cur + "m01.M.h:2,S"));
    fx::message("work", "", "late.M.h:2,S", fx::kReceived);
    const qint64 next = ids_.back().toLongLong() + 1;
    const QString when = "\t\t\t\t0\t0\t" + inbox_ + "\tInbox";
    const struct {
        QString mode;
        QStringList rows;
        QStringList extra;
        QStringList lines;
    } cases[] = {
        {"clean-check",
         {ids_[0] + when, ids_[1] + when, ids_[2] + when},
         {},
         {ids_[0] + "\tchanged", ids_[1] + "\tmissing", ids_[2] + "\tok"}},
        {"clean-check",
         {QString::number(next), QString::number(next + 1), ids_[3]},
         {},
         {QString::number(next) + "\tok", QString::number(next + 1) + "\tmissing",
          ids_[3] + "\tok"}}, // the new file's id
        {"clean-delete",
         {ids_[0], ids_[1], ids_[2]},
         {"trash"},
         {ids_[0] + "\tdeleted", ids_[1] + "\tmissing", ids_[2] + "\tdeleted"}},
    };
    for (const auto& c : cases) {
        writeFile(baseDir() + "/s.tsv", (c.rows.join('\n') + '\n').toUtf8());
        QFile::remove(baseDir() + "/o.tsv");
        EXPECT_EQ(
            Modes::run(c.mode, QStringList{baseDir() + "/s.tsv", baseDir() + "/o.tsv"} + c.extra),
            "OK");
        EXPECT_EQ(QString::fromUtf8(readFile(baseDir() + "/o.tsv")).split('\n', Qt::SkipEmptyParts),
                  c.lines)
            << c.mode.toStdString();
    }
    const Mailbox box(fx::root());
    EXPECT_EQ(box.message(ids_[0])->facts.origin, box.topFolder(0, "Projects")->id);
}

} // namespace
