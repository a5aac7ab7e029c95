/*
 * Checks how writeMeta joins the engine's metadata lines to the exported rows and writes the
 * result as MANIFEST-META.csv. A test puts the engine's files under a temporary export root, lists
 * the exported files with row(), and lets written() or paths() run writeMeta and parse what it
 * wrote. Files are matched by id or by the names in the two Reconcile files, and a doubtful match
 * must yield no record. The last test covers sort order, quoting and a write that fails.
 */
#include "export/Reconcile.h"
#include "freespace/CleanupCsv.h"
#include "freespace/CleanupFields.h"
#include "freespace/CleanupMeta.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Cleanup;

namespace {

class WriteMeta : public ::testing::Test {
protected:
    // The order of these members matters: root is built from tmp and dir from root, and members
    // are initialised as declared.
    QTemporaryDir tmp;
    QString root = tmp.path() + "/Dovane-Export_2026-01-01_1200/";
    QString dir = root + "Acc/Inbox/";
    QList<Exporter::Row> rows;

    void write(const QString& name, const QString& text) {
        QDir().mkpath(root);
        QFile f(root + name);
        // A failed ASSERT here leaves just this helper, so the test itself goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    // Ten tab-separated fields ending in a newline. The "0" is read back as isRead false and the
    // "1" after it as flag 1.
    QString line(const QString& folder, const QString& id, const QString& cats = {}) {
        return folder + "\t" + id + "\tAcc\tF1\tInbox\t0\t1\t" + cats +
               "\t2026-01-01 10:00:00\tSubject " + id + "\n";
    }
    // The message ID is made from the path, so a record shows which row it was joined to.
    void row(const QString& path) { rows.append({path, 10, "aa", "<" + path + ">"}); }
    // The records MANIFEST-META.csv holds after writing it, in its order.
    QList<Meta> written() {
        // An empty list stands for a failed write as well as for a file with no records.
        if (!writeMeta(root, rows)) return {};
        QFile f(root + metaFile);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QList<QStringList> records = csvParseLines(QString::fromUtf8(f.readAll()));
        EXPECT_FALSE(records.isEmpty());
        if (records.isEmpty()) return {};
        EXPECT_EQ(records[0], metaHeader());
        QList<Meta> metas;
        // Record 0 is the header. A record that does not parse fails the test with its index and
        // is left out.
        for (qsizetype i = 1; i < records.size(); ++i) {
            const std::optional<Meta> m = metaFrom(records[i]);
            EXPECT_TRUE(m.has_value()) << i;
            if (m) metas.append(*m);
        }
        return metas;
    }
    // Runs writeMeta anew through written(), then gives "path=id" in the order of the file.
    QStringList paths() {
        QStringList p;
        for (const Meta& m : written())
            p.append(m.path + "=" + m.outlookID);
        return p;
    }
};

} // namespace

TEST_F(WriteMeta, NumericNameMatchesWithTheLinesFields) {
    // U+001F separates categories. Two in a row enclose an empty one, which is kept, so three come
    // back.
    write(engineMetaFile, line(dir, "5", QString("Red") + QChar(0x1F) + QChar(0x1F) + "Blue"));
    row("Acc/Inbox/5.eml");
    const QList<Meta> metas = written();
    ASSERT_EQ(metas.size(), 1);
    const Meta& m = metas.first();
    EXPECT_EQ(m.path, "Acc/Inbox/5.eml");
    // Taken from the exported row, as the engine's line carries no message ID.
    EXPECT_EQ(m.messageID, "<Acc/Inbox/5.eml>");
    EXPECT_EQ(m.account, "Acc");
    EXPECT_EQ(m.folderID, "F1");
    EXPECT_EQ(m.folder, "Inbox");
    EXPECT_FALSE(m.isRead);
    EXPECT_EQ(m.flag, 1);
    EXPECT_EQ(m.categories, (QStringList{"Red", "", "Blue"}));
    EXPECT_EQ(m.subject, "Subject 5");
}

TEST_F(WriteMeta, FinalAndCollisionNamesThroughBothNamesFiles) {
    write(engineMetaFile, line(dir, "1") + line(dir, "2") + line(dir, "3"));
    // Ids 1 and 2 both ask for Hello.eml. The exported Hello_2.eml carries id 2 in its name and
    // goes to 2, which leaves Hello.eml to 1. Id 3 has two names, of which New.eml is the one
    // exported. The line without tabs spoils none of this.
    write(Reconcile::doneNamesFile, dir + "\t1\tHello.eml\n" + dir + "\t3\tOld.eml\n");
    write(Reconcile::namesFile, dir + "\t2\tHello.eml\n" + dir + "\t3\tNew.eml\nbad line\n");
    row("Acc/Inbox/Hello.eml");
    row("Acc/Inbox/Hello_2.eml");
    row("Acc/Inbox/New.eml");
    EXPECT_EQ(paths(), (QStringList{"Acc/Inbox/Hello.eml=1", "Acc/Inbox/Hello_2.eml=2",
                                    "Acc/Inbox/New.eml=3"}));
}

TEST_F(WriteMeta, DoubtfulClaimsAndDuplicatesGetNothing) {
    write(engineMetaFile, line(dir, "1") + line(dir, "2") + line(dir, "7") + line(dir, "7"));
    // Two ids claim Same.eml and no file with an id suffix tells them apart, so neither gets it.
    // Id 7 has its metadata line twice and still gives one record.
    write(Reconcile::namesFile, dir + "\t1\tSame.eml\n" + dir + "\t2\tSame.eml\n");
    row("Acc/Inbox/Same.eml");
    row("Acc/Inbox/7.eml");
    EXPECT_EQ(paths(), (QStringList{"Acc/Inbox/7.eml=7"}));
}

TEST_F(WriteMeta, AMessageListedAgainAfterAnInterruptionKeepsItsRow) {
    // Saved, then saved again by the resumed engine: its names and metadata lines come twice.
    write(engineMetaFile, line(dir, "4") + line(dir, "4"));
    write(Reconcile::doneNamesFile, dir + "\t4\tReport.eml\n" + dir + "\t4\tReport.eml\n");
    row("Acc/Inbox/Report.eml");
    // One id claiming the same name twice is no rivalry, unlike the two ids on Same.eml above.
    EXPECT_EQ(paths(), (QStringList{"Acc/Inbox/Report.eml=4"}));
}

TEST_F(WriteMeta, UnusableLinesAreSkipped) {
    // In turn: a folder outside the export, an empty id, a line of nine fields without its
    // subject, and a good line. Ids 1 and 3 have rows below, so it is their lines that keep them
    // out.
    write(engineMetaFile, line(tmp.path() + "/elsewhere/", "1") + line(dir, "") + dir +
                              "\t3\tAcc\tF\tInbox\t1\t0\t\t2026\n" + line(dir, "4"));
    for (const char* id : {"1", "3", "4"})
        row(QString("Acc/Inbox/") + id + ".eml");
    EXPECT_EQ(paths(), (QStringList{"Acc/Inbox/4.eml=4"}));
}

TEST_F(WriteMeta, ShortFinalNameAndDifferentNormalForms) {
    // "e" plus U+0301 and the single U+00E9 look alike but differ as strings, so the match needs
    // normalising. The record keeps the row's spelling.
    const QString decomposed = QString("Cafe") + QChar(0x301) + "/";
    write(engineMetaFile, line(root + decomposed, "9") + line(dir, "8"));
    // ".e" is shorter than ".eml" and leaves no stem, so the file is found as "_8.eml".
    write(Reconcile::namesFile, dir + "\t8\t.e\n");
    row(QString("Caf") + QChar(0xE9) + "/9.eml");
    row("Acc/Inbox/_8.eml");
    EXPECT_EQ(paths(),
              (QStringList{"Acc/Inbox/_8.eml=8", QString("Caf") + QChar(0xE9) + "/9.eml=9"}));
}

TEST_F(WriteMeta, NoEngineMetadataGivesNothing) {
    row("Acc/Inbox/1.eml");
    // This also creates the root, so a missing folder is not what makes writeMeta return false.
    write(Reconcile::namesFile, "");
    EXPECT_FALSE(writeMeta(root, rows));
    EXPECT_FALSE(QFile::exists(root + metaFile));
}

TEST_F(WriteMeta, WriteSortsByPathAndReadsBack) {
    // Files named by the engine's ids at the top of the export.
    const QStringList ids{"b", "a\"q", "B",
                          QString::fromUtf8("\xF0\x9F\x98\x80"), // U+1F600, after U+FF21
                          QString::fromUtf8("\xEF\xBC\xA1")};    // U+FF21
    QString lines;
    for (const QString& id : ids) {
        // The comma here and the quote in the id must both survive CSV quoting.
        lines += line(root, id, id == "a\"q" ? "x,y" : "");
        row(id + ".eml");
    }
    write(engineMetaFile, lines);
    const QList<Meta> metas = written();
    ASSERT_EQ(metas.size(), 5);
    EXPECT_EQ(metas[0].path, "B.eml");
    const Meta quoted{.path = "a\"q.eml",
                      .outlookID = "a\"q",
                      .messageID = "<a\"q.eml>",
                      .account = "Acc",
                      .folder = "Inbox",
                      .folderID = "F1",
                      .categories = {"x,y"},
                      .isRead = false,
                      .flag = 1,
                      .received = "2026-01-01 10:00:00",
                      .subject = "Subject a\"q"};
    EXPECT_EQ(metas[1], quoted);
    EXPECT_EQ(metas[2].path, "b.eml");
    // Order goes by code point: U+FF21 before U+1F600. Comparing UTF-16 units would swap them,
    // since U+1F600 begins with the surrogate D83D.
    EXPECT_EQ(metas[3].path, ids[4] + ".eml");
    EXPECT_EQ(metas[4].path, ids[3] + ".eml");
    EXPECT_FALSE(QFile::exists(root + metaFile + ".tmp"));
    // A folder where the file goes: the write fails and says so.
    ASSERT_TRUE(QFile::remove(root + metaFile));
    // The folder is not empty, so it cannot give way to a file. The temporary file must be gone
    // after a failure too.
    QDir().mkpath(root + metaFile + "/inside");
    EXPECT_FALSE(writeMeta(root, rows));
    EXPECT_FALSE(QFile::exists(root + metaFile + ".tmp"));
}
