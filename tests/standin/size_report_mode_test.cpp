// The stand-in's size-report mode: what it writes for one account of a small mailbox.
#include "platform/MailClientFacts.h"
#include "standin/Mailbox.h"
#include "standin/Modes.h"
#include "tests/standin/MailboxFixture.h"

#include <QFileInfo>

#include <sys/stat.h>

namespace fx = mailbox_fixture;
using testing_support::baseDir;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

// A message with one attachment of `decoded` bytes (base64 in the file).
QByteArray withAttachment(const QByteArray& decoded) {
    // The encoded data is one unbroken line and takes four bytes for every three, so 3000 bytes of
    // attachment fill 4000 in the file.
    return "Subject: files\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\n"
           "Content-Type: text/plain\r\n\r\nsee attached\r\n--b\r\n"
           "Content-Type: application/octet-stream\r\n"
           "Content-Disposition: attachment; filename=\"a.bin\"\r\n"
           "Content-Transfer-Encoding: base64\r\n\r\n" +
           decoded.toBase64() + "\r\n--b--\r\n";
}

// Unlike the tests that start the engine as a child, these call Modes::run in their own process,
// so answers come back without the final line break. The mailbox has two accounts, and only Work
// is reported on.
class SizeReportMode : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        qputenv("DOVANE_MAILBOX", fx::root().toUtf8());
        fx::account("work", "Work", "imap");
        fx::account("home", "Home", "imap");
        plain_ = fx::message("work", "", "1.a:2,S", fx::kReceived);
        // This message must not show up in any count; it would if the account filter failed.
        fx::message("home", "", "9.z:2,S", fx::kReceived);
        // Written straight into cur because the message needs a body of its own. The path is kept
        // so that the test can take the file's real size.
        attached_ = fx::folder("work", ".Projects") + "/cur/2.b:2,S";
        writeFile(attached_, withAttachment(QByteArray(3000, 'x')));
        Mailbox box(fx::root());
        for (const Mailbox::Folder& f : box.folders())
            if (box.accounts()[f.account].name == "Work") ids_[f.pathText()] = f.id;
        for (const QString& id : box.messagesIn(ids_["Projects"]))
            box.addCategory(id, "Blue");
        for (const QString& id : box.messagesIn(ids_["Inbox"])) {
            // Blue goes on before Apple, so the report's alphabetical order cannot come from the
            // order of adding.
            box.addCategory(id, "Blue");
            box.addCategory(id, "Apple");
        }
        ASSERT_TRUE(box.save());
    }

    QString plain_, attached_;
    QHash<QString, QString> ids_;
};

TEST_F(SizeReportMode, FoldersCategoriesAndTheMeanBody) {
    const QString out = baseDir() + "/size.tsv", progress = baseDir() + "/progress.txt";
    ASSERT_EQ(Modes::run("size-report", {out, "Work", progress}), "OK");
    const qint64 plain = QFileInfo(plain_).size();
    // The report takes the decoded size off the file size. The 1000 extra bytes of base64
    // therefore stay in the body's share.
    const qint64 attachedBody = QFileInfo(attached_).size() - 3000;
    const QString w = "F\tWork\t";
    // Folder rows come first, empty folders included, then a row for each category, then the mean.
    // Blue is on both messages and so gets 2 and the full 3000 bytes. The mean is a whole-number
    // division over the two messages.
    EXPECT_EQ(
        QString::fromUtf8(readFile(out)).split('\n', Qt::SkipEmptyParts),
        (QStringList{w + ids_["Inbox"] + "\tInbox\t1\t0",
                     w + ids_["Deleted Items"] + "\tDeleted Items\t0\t0",
                     w + ids_["Projects"] + "\tProjects\t1\t3000",
                     w + ids_["Sent Items"] + "\tSent Items\t0\t0", "C\tApple\t1\t0",
                     "C\tBlue\t2\t3000", "M\t" + QString::number((plain + attachedBody) / 2)}));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(out).constData(), &st), 0);
    // The report may be read and written by its owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Sent Items comes last but is empty, so the progress line still names Projects.
    EXPECT_EQ(readFile(progress), "P\t2\t2\tProjects\n");
}

TEST_F(SizeReportMode, Refusals) {
    const QString out = baseDir() + "/size.tsv";
    EXPECT_EQ(Modes::run("size-report", {out, "Nobody"}), "ERR\tother\taccount");
    EXPECT_EQ(Modes::run("size-report", {out}), "ERR\tother");
    EXPECT_EQ(Modes::run("size-report", {}), "ERR\tother");
    // The folder of the output path does not exist, so the file cannot be created.
    EXPECT_EQ(Modes::run("size-report", {baseDir() + "/no/such/folder/size.tsv", "Work"}),
              "ERR\tother\twrite");
    platform::MailClientFacts facts;
    facts.running = false;
    // This comes last because the facts file stays in the mailbox and would turn the earlier
    // refusals into this one.
    writeFile(fx::root() + "/" + platform::MailClientFacts::fileName(), facts.serialize());
    EXPECT_EQ(Modes::run("size-report", {out, "Work"}), "ERR\tnot-running");
    EXPECT_FALSE(QFileInfo::exists(out));
}

} // namespace
