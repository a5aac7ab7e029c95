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

class BuildMeta : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString root = tmp.path() + "/Dovane-Export_2026-01-01_1200/";
    QString dir = root + "Acc/Inbox/";
    QList<Exporter::Row> rows;

    void write(const QString& name, const QString& text) {
        QDir().mkpath(root);
        QFile f(root + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    QString line(const QString& folder, const QString& id, const QString& cats = {}) {
        return folder + "\t" + id + "\tAcc\tF1\tInbox\t0\t1\t" + cats +
               "\t2026-01-01 10:00:00\tSubject " + id + "\n";
    }
    void row(const QString& path) { rows.append({path, 10, "aa", "<" + path + ">"}); }
    QStringList paths(const QList<Meta>& metas) {
        QStringList p;
        for (const Meta& m : metas)
            p.append(m.path + "=" + m.outlookID);
        return p;
    }
};

} // namespace

TEST_F(BuildMeta, NumericNameMatchesWithTheLinesFields) {
    write(engineMetaFile, line(dir, "5", QString("Red") + QChar(0x1F) + QChar(0x1F) + "Blue"));
    row("Acc/Inbox/5.eml");
    const QList<Meta> metas = buildMeta(root, rows);
    ASSERT_EQ(metas.size(), 1);
    const Meta& m = metas.first();
    EXPECT_EQ(m.path, "Acc/Inbox/5.eml");
    EXPECT_EQ(m.messageID, "<Acc/Inbox/5.eml>");
    EXPECT_EQ(m.account, "Acc");
    EXPECT_EQ(m.folderID, "F1");
    EXPECT_EQ(m.folder, "Inbox");
    EXPECT_FALSE(m.isRead);
    EXPECT_EQ(m.flag, 1);
    EXPECT_EQ(m.categories, (QStringList{"Red", "", "Blue"}));
    EXPECT_EQ(m.subject, "Subject 5");
}

TEST_F(BuildMeta, FinalAndCollisionNamesThroughBothNamesFiles) {
    write(engineMetaFile, line(dir, "1") + line(dir, "2") + line(dir, "3"));
    write(Reconcile::doneNamesFile, dir + "\t1\tHello.eml\n" + dir + "\t3\tOld.eml\n");
    write(Reconcile::namesFile, dir + "\t2\tHello.eml\n" + dir + "\t3\tNew.eml\nbad line\n");
    row("Acc/Inbox/Hello.eml");
    row("Acc/Inbox/Hello_2.eml");
    row("Acc/Inbox/New.eml");
    EXPECT_EQ(
        paths(buildMeta(root, rows)),
        (QStringList{"Acc/Inbox/Hello.eml=1", "Acc/Inbox/Hello_2.eml=2", "Acc/Inbox/New.eml=3"}));
}

TEST_F(BuildMeta, DoubtfulClaimsAndDuplicatesGetNothing) {
    write(engineMetaFile, line(dir, "1") + line(dir, "2") + line(dir, "7") + line(dir, "7"));
    write(Reconcile::namesFile, dir + "\t1\tSame.eml\n" + dir + "\t2\tSame.eml\n");
    row("Acc/Inbox/Same.eml");
    row("Acc/Inbox/7.eml");
    EXPECT_EQ(paths(buildMeta(root, rows)), (QStringList{"Acc/Inbox/7.eml=7"}));
}

TEST_F(BuildMeta, AMessageListedAgainAfterAnInterruptionKeepsItsRow) {
    // Saved, then saved again by the resumed engine: its names and metadata lines come twice.
    write(engineMetaFile, line(dir, "4") + line(dir, "4"));
    write(Reconcile::doneNamesFile, dir + "\t4\tReport.eml\n" + dir + "\t4\tReport.eml\n");
    row("Acc/Inbox/Report.eml");
    EXPECT_EQ(paths(buildMeta(root, rows)), (QStringList{"Acc/Inbox/Report.eml=4"}));
}

TEST_F(BuildMeta, UnusableLinesAreSkipped) {
    write(engineMetaFile, line(tmp.path() + "/elsewhere/", "1") + line(dir, "") + dir +
                              "\t3\tAcc\tF\tInbox\t1\t0\t\t2026\n" + line(dir, "4"));
    for (const char* id : {"1", "3", "4"})
        row(QString("Acc/Inbox/") + id + ".eml");
    EXPECT_EQ(paths(buildMeta(root, rows)), (QStringList{"Acc/Inbox/4.eml=4"}));
}

TEST_F(BuildMeta, ShortFinalNameAndDifferentNormalForms) {
    const QString decomposed = QString("Cafe") + QChar(0x301) + "/";
    write(engineMetaFile, line(root + decomposed, "9") + line(dir, "8"));
    write(Reconcile::namesFile, dir + "\t8\t.e\n");
    row(QString("Caf") + QChar(0xE9) + "/9.eml");
    row("Acc/Inbox/_8.eml");
    EXPECT_EQ(paths(buildMeta(root, rows)),
              (QStringList{QString("Caf") + QChar(0xE9) + "/9.eml=9", "Acc/Inbox/_8.eml=8"}));
}

TEST_F(BuildMeta, NoEngineMetadataGivesNothing) {
    row("Acc/Inbox/1.eml");
    EXPECT_TRUE(buildMeta(root, rows).isEmpty());
}

TEST_F(BuildMeta, WriteSortsByPathAndReadsBack) {
    QList<Meta> metas(3);
    metas[0].path = "b.eml";
    metas[1].path = "a\"q.eml";
    metas[2].path = "B.eml";
    metas[1].categories = {"x,y"};
    QDir().mkpath(root);
    ASSERT_TRUE(writeMeta(root, metas));
    QFile f(root + metaFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QStringList> records = csvParseLines(QString::fromUtf8(f.readAll()));
    ASSERT_EQ(records.size(), 4);
    EXPECT_EQ(records[0], metaHeader());
    EXPECT_EQ(metaFrom(records[1])->path, "B.eml");
    EXPECT_EQ(metaFrom(records[2]), metas[1]);
    EXPECT_EQ(metaFrom(records[3])->path, "b.eml");
    EXPECT_FALSE(QFile::exists(root + metaFile + ".tmp"));
    EXPECT_FALSE(writeMeta(tmp.path() + "/missing/", metas));
}
