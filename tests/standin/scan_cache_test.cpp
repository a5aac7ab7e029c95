// A rescan takes the last scan's counts when nothing they came from changed: after edits, moves,
// removals, new labels and new folders its scan file is the one a full count writes.
#include "standin/Mailbox.h"
#include "standin/Modes.h"
#include "tests/standin/MailboxFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <functional>

#include <sys/time.h>

namespace fx = mailbox_fixture;
using testing_support::baseDir;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

class ScanCacheTest : public MailboxHomeTest {
protected:
    void SetUp() override {
        MailboxHomeTest::SetUp();
        fx::account("work", "Work", "imap");
        fx::account("home", "Acasa", "exchange");
        for (int i = 0; i < 6; ++i) {
            fx::message("work", "", QString("in%1.M.h:2,S").arg(i), fx::kSpring.addYears(i % 3));
            fx::message("work", ".Projects", QString("p%1.M.h:2,").arg(i), fx::kSpring);
            fx::message("home", ".Sent Items", QString("s%1.M.h:2,S").arg(i),
                        fx::kSpring.addYears(-i));
        }
        fx::message("home", "", "n0.M.h", fx::kSpring, "new");
        ASSERT_FALSE(fx::folderIds().isEmpty()); // the folders every account gets are made
    }

    // Sets every folder's times to one moment long past, as a mailbox left alone looks: a change
    // is then told only by what setting the times cannot undo.
    static void settle() {
        const time_t past = fx::kSpring.toSecsSinceEpoch();
        const struct timeval back[2] = {{past, 0}, {past, 0}};
        QDirIterator it(fx::root(), QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            ASSERT_EQ(::utimes(QFile::encodeName(it.next()).constData(), back), 0);
    }

    static QByteArray scan() {
        const QString out = baseDir() + "/scan.tsv";
        EXPECT_EQ(Modes::run("scan", {"", out, "Work|Acasa"}), "OK");
        return readFile(out);
    }

    static QByteArray fullScan() {
        QFile::remove(fx::root() + "/scan-cache.tsv");
        return scan();
    }
};

TEST_F(ScanCacheTest, ARescanWritesWhatAFullCountWritesAfterEachChange) {
    const QString work = fx::root() + "/work";
    const struct {
        const char* change;
        std::function<void()> make;
        bool settled; // the folders' times set back afterwards
    } cases[] = {
        {"nothing", [] {}, true},
        {"a message edited in place",
         [&] { writeFile(work + "/cur/in0.M.h:2,S", "Subject: other\r\n\r\nnew body\r\n"); }, true},
        {"a message moved",
         [&] {
             ASSERT_TRUE(
                 QFile::rename(work + "/cur/in1.M.h:2,S", work + "/.Projects/cur/in1.M.h:2,S"));
         },
         true},
        {"a message removed",
         [&] { ASSERT_TRUE(QFile::remove(work + "/.Projects/cur/p2.M.h:2,")); }, false},
        {"a message arrived",
         [] { fx::message("work", ".Projects", "late.M.h", fx::kSpring, "new"); }, true},
        {"a label on every message of a folder",
         [] {
             Mailbox box(fx::root());
             for (const Mailbox::Folder& f : box.folders())
                 if (f.pathText() == "Projects")
                     for (const QString& id : box.messagesIn(f.id))
                         box.addCategory(id, "Proiect");
             ASSERT_TRUE(box.save());
         },
         true},
        {"a folder made", [] { fx::folder("home", ".Arhiva"); }, true},
        {"a folder removed",
         [&] { ASSERT_TRUE(QDir(fx::root() + "/home/.Arhiva").removeRecursively()); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        settle();
        const QByteArray before = scan(); // counts anew or from the cache, and keeps them
        ASSERT_TRUE(QFile::exists(fx::root() + "/scan-cache.tsv"));
        EXPECT_EQ(scan(), before); // nothing changed in between
        c.make();
        if (c.settled) settle();
        const QByteArray rescan = scan();
        EXPECT_EQ(rescan, fullScan());
    }
}

// A cache not as a scan writes it (rows repeated, bytes of no table) is no cache: the scan
// counts anew and writes what a full count writes.
TEST_F(ScanCacheTest, ACacheNotAsAScanWritesItIsNoCache) {
    settle();
    const QByteArray counted = fullScan();
    const QString cache = fx::root() + "/scan-cache.tsv";
    const QByteArray kept = readFile(cache);
    ASSERT_TRUE(kept.startsWith("stamp\t"));
    const QByteArray stamp = kept.left(kept.indexOf('\n') + 1);
    const QByteArray rows = kept.mid(stamp.size());
    QByteArray noise(64 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 251);
    const struct {
        const char* name;
        QByteArray text;
    } cases[] = {
        {"every row twice", stamp + rows + rows},
        {"one folder row again", stamp + rows + rows.mid(rows.indexOf("\nF\t") + 1)},
        {"random bytes", noise},
        {"random bytes after the rows", stamp + rows + noise},
        {"the last row cut", kept.chopped(1)},
    };
    for (const auto& c : cases) {
        writeFile(cache, c.text);
        EXPECT_EQ(scan(), counted) << c.name;
    }
    writeFile(cache, kept);
    EXPECT_EQ(scan(), counted);
}

TEST_F(ScanCacheTest, FoldersChangedWithinTheClockStepAreCountedAgain) {
    const QByteArray first = scan(); // the folders were just made: nothing is kept
    EXPECT_FALSE(QFile::exists(fx::root() + "/scan-cache.tsv"));
    settle();
    EXPECT_EQ(scan(), first);
    EXPECT_TRUE(QFile::exists(fx::root() + "/scan-cache.tsv"));
}

} // namespace
