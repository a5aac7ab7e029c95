/*
 * Checks how applyNames() gives staged messages their final names. Each row of the names file
 * holds a folder, the number of a provisional file and the new name, separated by TABs; 1.eml
 * might become First.eml. Rows are judged one by one, so a bad row does not stop the others.
 * Afterwards the whole text moves to the done file, unless a move failed, in which case the names
 * file stays. Leftover .part files are removed as well.
 */
#include "export/Exporter.h"
#include "export/Reconcile.h"
#include "foundation/Paths.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFileInfo>

using testing_support::readFile;
using testing_support::writeFile;

namespace {

// The token is the message's MIME boundary and appears three times. Two messages that differ only
// in a token such as B_1_2 or B_3_4 count as the same content when names collide.
QByteArray message(const QByteArray& boundaryToken, const QByteArray& text = "hello") {
    return "From: a@b\nContent-Type: multipart/mixed; boundary=\"" + boundaryToken + "\"\n\n--" +
           boundaryToken + "\n\n" + text + "\n--" + boundaryToken + "--\n";
}

class ApplyNamesTest : public HomeTest {
protected:
    void SetUp() override {
        // The base set-up comes first, before any path is asked for. The export root must lie
        // below the staging folder, because rows that point outside it are skipped.
        HomeTest::SetUp();
        Paths::ensure();
        root_ = Paths::staging() + "Dovane-Export_2026-01-01_1200/";
        inbox_ = root_ + "Acc/Inbox/";
        QDir().mkpath(inbox_);
    }
    static bool exists(const QString& path) { return QFileInfo::exists(path); }
    void names(const QString& text) { writeFile(root_ + Reconcile::namesFile, text.toUtf8()); }

    QString root_;
    QString inbox_;
};

} // namespace

TEST_F(ApplyNamesTest, RenamesResolvesAndSkipsBadLines) {
    writeFile(inbox_ + "1.eml", message("B_1_2"));
    writeFile(inbox_ + "2.eml", message("B_1_2"));
    writeFile(inbox_ + "Same.eml", message("B_3_4")); // one message saved twice
    writeFile(inbox_ + "3.eml", message("B_1_2", "other"));
    writeFile(inbox_ + "Taken.eml", message("B_5_6"));
    writeFile(inbox_ + "4.eml", message("x"));
    // Rows 1 to 3 are valid. The others that name file 4 each break one rule, so 4.eml must keep
    // its name; the last row names a file that does not exist.
    const QString text = inbox_ + "\t1\tFirst.eml\n" + inbox_ + "\t2\tSame.eml\n\n" + inbox_ +
                         "\t3\tTaken.eml\n" + inbox_ + "\t4\n" + // two fields
                         inbox_ + "\t4x\tBad.eml\n" +            // key not digits
                         "/tmp/\t4\tOut.eml\n" +                 // outside the staging folder
                         root_ + "Acc/../\t4\tUp.eml\n" +        // climbs
                         inbox_ + "\t4\tsub/Slash.eml\n" +       // a path, not a name
                         inbox_ + "\t4\tNoExt.txt\n" + inbox_ + "\t9\tGone.eml\n";
    names(text);
    // The three are 1, 2 and 3. Row 2 counts although its file is deleted and not renamed, because
    // Same.eml already holds that message.
    EXPECT_EQ(Exporter::applyNames(root_), 3);
    EXPECT_TRUE(exists(inbox_ + "First.eml"));
    EXPECT_FALSE(exists(inbox_ + "1.eml"));
    EXPECT_FALSE(exists(inbox_ + "2.eml")) << "same normalised content: the provisional file goes";
    // The file that was there first keeps its own bytes, boundary included.
    EXPECT_EQ(readFile(inbox_ + "Same.eml"), message("B_3_4"));
    // Taken.eml holds a different message, so the row's number is added to the new name and
    // neither file is lost.
    EXPECT_EQ(readFile(inbox_ + "Taken_3.eml"), message("B_1_2", "other"));
    EXPECT_EQ(readFile(inbox_ + "Taken.eml"), message("B_5_6"));
    EXPECT_TRUE(exists(inbox_ + "4.eml"));
    EXPECT_FALSE(exists(root_ + "Up.eml"));
    EXPECT_FALSE(exists(root_ + Reconcile::namesFile));
    // The done file receives the text byte for byte, skipped rows included.
    EXPECT_EQ(readFile(root_ + Reconcile::doneNamesFile), text.toUtf8());
}

TEST_F(ApplyNamesTest, DoneFileGrowsByEachAppliedNamesFile) {
    writeFile(root_ + Reconcile::doneNamesFile, "earlier\n");
    writeFile(inbox_ + "7.eml", message("a"));
    const QString text = inbox_ + "\t7\tSeven.eml\n";
    names(text);
    EXPECT_EQ(Exporter::applyNames(root_), 1);
    EXPECT_EQ(readFile(root_ + Reconcile::doneNamesFile), "earlier\n" + text.toUtf8());
}

TEST_F(ApplyNamesTest, AFailedMoveKeepsBothFilesAndTheNamesFile) {
    // The three files share one boundary and differ in their text, so none can pass for a
    // duplicate of another.
    writeFile(inbox_ + "5.eml", message("a", "mine"));
    writeFile(inbox_ + "Five.eml", message("a", "theirs"));
    writeFile(inbox_ + "Five_5.eml", message("a", "also taken"));
    writeFile(root_ + Reconcile::doneNamesFile, "earlier\n");
    const QString text = inbox_ + "\t5\tFive.eml\n";
    names(text);
    // Five.eml is taken, and so is the fallback Five_5.eml. No third name is tried: the row fails,
    // nothing is counted, and the names file stays in place with the done file unchanged.
    EXPECT_EQ(Exporter::applyNames(root_), 0);
    EXPECT_EQ(readFile(inbox_ + "5.eml"), message("a", "mine"));
    EXPECT_EQ(readFile(inbox_ + "Five.eml"), message("a", "theirs"));
    EXPECT_EQ(readFile(inbox_ + "Five_5.eml"), message("a", "also taken")) << "never replaced";
    EXPECT_EQ(readFile(root_ + Reconcile::namesFile), text.toUtf8());
    EXPECT_EQ(readFile(root_ + Reconcile::doneNamesFile), "earlier\n");
}

TEST_F(ApplyNamesTest, PartFilesGoEvenWithoutANamesFile) {
    writeFile(inbox_ + "8.eml.part", "half");
    writeFile(root_ + "Acc/Sent/9.eml.part", "half");
    writeFile(inbox_ + "10.eml", message("a"));
    // Removing .part files does not add to the result, which counts applied rows only.
    EXPECT_EQ(Exporter::applyNames(root_), 0);
    EXPECT_FALSE(exists(inbox_ + "8.eml.part"));
    EXPECT_FALSE(exists(root_ + "Acc/Sent/9.eml.part"));
    EXPECT_TRUE(exists(inbox_ + "10.eml"));
    // The log line gives the number of removed files, here 2 from two different folders.
    EXPECT_TRUE(
        QString::fromUtf8(readFile(Paths::appLog()))
            .contains("staging: 2 fișiere .part rămase de la o scriere întreruptă, șterse"));
}

TEST_F(ApplyNamesTest, ALineThatDoesNotParseIsSkippedAloneAndNeverHalfApplied) {
    for (const char* key : {"1", "2", "3", "4"})
        writeFile(inbox_ + key + ".eml", message(key));
    // The text is built as bytes and written directly, because names() takes a QString, which
    // could not carry the invalid UTF-8.
    const QByteArray inbox = inbox_.toUtf8();
    // The garbage line starts with a zero byte, so its length of 12 is given; without it the array
    // would end before the first character. The last row looks complete but has no line break, so
    // its name may be cut and it is not applied.
    const QByteArray text = inbox + "\t1\tOne.eml\n" + inbox +
                            "\t2\tTw\xff\xfeo.eml\n" + // not UTF-8: never a mangled name
                            QByteArray("\x00\x01\x02garbage\xc3\n", 12) + inbox +
                            "\t3\tThree.eml\n" + inbox + "\t4\tFour.eml"; // cut short at its end
    writeFile(root_ + Reconcile::namesFile, text);
    writeFile(root_ + Reconcile::doneNamesFile, "cut earlier"); // its last line has no end either

    // Only rows 1 and 3 are applied; 2.eml and 4.eml keep their provisional names.
    EXPECT_EQ(Exporter::applyNames(root_), 2);
    EXPECT_EQ(readFile(inbox_ + "One.eml"), message("1"));
    EXPECT_EQ(readFile(inbox_ + "Three.eml"), message("3"));
    EXPECT_EQ(readFile(inbox_ + "2.eml"), message("2"));
    EXPECT_EQ(readFile(inbox_ + "4.eml"), message("4"));
    // The four are One.eml, Three.eml, 2.eml and 4.eml, so no row produced an extra file.
    EXPECT_EQ(QDir(inbox_).entryList(QDir::Files).size(), 4) << "no other name was made";
    // Every line is kept in the done file, each cut line ended so none joins the next.
    EXPECT_EQ(readFile(root_ + Reconcile::doneNamesFile), "cut earlier\n" + text + "\n");
    EXPECT_FALSE(exists(root_ + Reconcile::namesFile));
}
