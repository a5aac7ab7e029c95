// The stand-in engine's modes behind the export choice: year counts, the size estimate and the
// category list, run as a real child process over a real Maildir tree.
#include "tests/standin/ExportFixture.h"

#include <QFile>
#include <QFileInfo>

namespace fx = mailbox_fixture;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

using mailbox_fixture::kSpring;

// The messages give one date in 2023, two in 2024, one in 2020 and one at second 0 of the epoch,
// which the engine treats as undated. The expected years and counts below all follow from these
// five.
class ExportChoiceModesTest : public ExportFixture {
protected:
    void SetUp() override {
        ExportFixture::SetUp();
        fx::message("work", "", "1.M1.h:2,S", kSpring);
        fx::message("work", "", "2.M2.h:2,", kSpring.addYears(1));
        fx::message("work", "", "3.M3.h:2,", kSpring.addYears(1));
        fx::message("work", ".Projects", "4.M4.h:2,", kSpring.addYears(-3));
        fx::message("work", ".Projects", "5.M5.h:2,", QDateTime::fromSecsSinceEpoch(0));
        learnIds();
    }

    // Writes one line per folder in the order given. A folder the mailbox does not know has no id,
    // so it goes in as 999999, which lets a test ask for a folder that is gone.
    QString spec(const QStringList& folders) {
        QString text;
        for (const QString& f : folders)
            text += fid(f).isEmpty() ? "999999\trecv\t" + f + '\n' : fid(f) + "\trecv\t" + f + '\n';
        writeFile(Paths::yearsSpec(), text.toUtf8());
        return Paths::yearsSpec();
    }
    // The engine reads whatever spec file is on disk, so spec() has to run first.
    static QString years() {
        return Engine::runSync({"years", Paths::progress(), Paths::yearsOut(), Paths::yearsSpec()});
    }
};

} // namespace

TEST_F(ExportChoiceModesTest, YearCountsComeFolderByFolderWithTheirDoneLines) {
    spec({"work/Inbox", "work/Gone", "work/Projects"});
    writeFile(Paths::yearsOut(), "Y\t999\t2001\t1\nD\t999\n"); // an earlier run's lines
    EXPECT_EQ(years(), "OK\n");
    const QString in = fid("work/Inbox");
    const QString pr = fid("work/Projects");
    // Whole-file comparison: folders keep the order of the spec, the earlier run's 999 lines are
    // gone, and work/Gone leaves no line, not even a D line. In Projects the undated message is
    // counted on a U line of its own, before the D line that closes the folder.
    EXPECT_EQ(QString::fromUtf8(readFile(Paths::yearsOut())),
              "Y\t" + in + "\t2023\t1\nY\t" + in + "\t2024\t2\nD\t" + in + "\n" + //
                  "Y\t" + pr + "\t2020\t1\nU\t" + pr + "\t1\nD\t" + pr + "\n");
    // Three of three: the missing folder still counts as a step done.
    EXPECT_EQ(readFile(Paths::progress()), "P\t3\t3\t\n");
}

TEST_F(ExportChoiceModesTest, YearFaultsWriteLinesTheProgramDoesNotTake) {
    spec({"work/Inbox"});
    const QString in = fid("work/Inbox");
    faults("years\tyears-no-done\t1\n");
    EXPECT_EQ(years(), "OK\n");
    EXPECT_EQ(QString::fromUtf8(readFile(Paths::yearsOut())),
              "Y\t" + in + "\t2023\t1\nY\t" + in + "\t2024\t2\n");
    // This fault takes the place of the one before: the D line is back, and now each line ends
    // with CR LF.
    faults("years\tyears-crlf\t1\n");
    EXPECT_EQ(years(), "OK\n");
    EXPECT_EQ(QString::fromUtf8(readFile(Paths::yearsOut())),
              "Y\t" + in + "\t2023\t1\r\nY\t" + in + "\t2024\t2\r\nD\t" + in + "\r\n");
}

TEST_F(ExportChoiceModesTest, YearCountsRefuseWithoutTheirFiles) {
    QFile::remove(Paths::yearsSpec());
    EXPECT_EQ(years(), "ERR\tother\tyears-spec\n");
    EXPECT_EQ(Engine::runSync({"years", Paths::progress()}), "ERR\tother\n");
}

TEST_F(ExportChoiceModesTest, TheEstimateIsTheSizeOfTheFilesInScope) {
    listFolders({"work/Inbox", "work/Projects"});
    // Sizes read before the engine runs: an open mailbox holds the lock the engine waits for.
    QHash<QString, qint64> sizes;
    {
        const Mailbox box(fx::root());
        for (const auto& [base, id] : messages_.asKeyValueRange())
            sizes[base] = QFileInfo(box.filePath(id)).size();
    }
    struct Case {
        const char* range;
        QStringList bases;
    };
    // A 0 leaves that side of the range open. "0:2023" takes the messages of 2023 and 2020 but not
    // the undated one, which only "0:0" lets in.
    const Case cases[] = {
        {"0:0", {"1.M1.h", "2.M2.h", "3.M3.h", "4.M4.h", "5.M5.h"}}, // undated too
        {"2024:0", {"2.M2.h", "3.M3.h"}},
        {"0:2023", {"1.M1.h", "4.M4.h"}},
    };
    for (const Case& c : cases) {
        qint64 bytes = 0;
        for (const QString& base : c.bases)
            bytes += sizes.value(base);
        const QString answer =
            Engine::runSync({"estimate", Paths::progress(), c.range, Paths::spec()});
        // Read as the program reads it: at least 5 fields, "OK", whole numbers, "1" for sure.
        const QStringList f = fields(answer);
        ASSERT_EQ(f.size(), 5) << c.range;
        EXPECT_EQ(f[0], "OK");
        // Field 1 is the lower bound and must match the files exactly; field 2 is the upper bound,
        // so it may only be equal or larger.
        EXPECT_EQ(f[1].toLongLong(), bytes) << c.range;
        EXPECT_GE(f[2].toLongLong(), bytes) << c.range;
        EXPECT_EQ(f[3].toInt(), c.bases.size()) << c.range;
        EXPECT_EQ(f[4], "1") << c.range;
    }
    // Saves rewrite the messages, so the lower bound is no longer vouched for.
    qputenv("DOVANE_EXPORT", "save");
    EXPECT_EQ(fields(Engine::runSync({"estimate", Paths::progress(), "0:0", Paths::spec()}))[4],
              "0");
    // The two years must be separated by a colon; a hyphen is refused, not read as an open range.
    EXPECT_EQ(Engine::runSync({"estimate", Paths::progress(), "0-0", Paths::spec()}),
              "ERR\tother\trange\n");
}

TEST_F(ExportChoiceModesTest, CategoriesListsEveryLabelOnce) {
    {
        Mailbox box(fx::root());
        box.addCategory(mid("1.M1.h"), "Clients");
        box.addCategory(mid("2.M2.h"), "ărhivă 2023");
        box.addCategory(mid("4.M4.h"), "archive");
        box.addCategory(mid("4.M4.h"), "Clients");
        // The engine is another process and sees only what is saved. The enclosing braces then
        // close the mailbox, releasing the lock the engine would wait for.
        ASSERT_TRUE(box.save());
    }
    const QString file = Paths::categories();
    // Four labels were added but "Clients" sits on two messages, so three names are expected.
    EXPECT_EQ(Engine::runSync({"categories", file}), "OK\n");
    // In the mailbox's name order: letters with marks beside their base letters, case ignored.
    EXPECT_EQ(QString::fromUtf8(readFile(file)), "archive\nărhivă 2023\nClients\n");
    EXPECT_EQ(Engine::runSync({"categories"}), "ERR\tother\n");
}
