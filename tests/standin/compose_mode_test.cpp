// The stand-in engine's "compose" mode, run as the program runs it: a draft with the report
// attached, read back by the program's own message parser.
#include "engine/Engine.h"
#include "mail/MailParse.h"
#include "platform/MailClientFacts.h"
#include "tests/standin/MailboxFixture.h"

#include <QDir>
#include <QFileInfo>

namespace fx = mailbox_fixture;
using testing_support::writeFile;

namespace {

// The compose mode takes paths, not text, for the body and the report, so both exist as real files
// before a test starts.
class ComposeModeTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        qputenv("DOVANE_MAILBOX", fx::root().toUtf8());
        fx::account("local", "Pe acest Mac", "local");
        writeFile(body, "Bună ziua,\n\nDescrierea problemei:\n");
        writeFile(report, "Dovane 3.4.1 (build 7)\nProgram: oprit\n");
    }
    // QDir gives an empty list for a folder that does not exist, so this also works when no draft
    // was ever written.
    QStringList drafts() { return QDir(fx::root() + "/local/.Drafts/cur").entryList(QDir::Files); }

    const QString body = testing_support::baseDir() + "/tmp/dovane-diagnoza-corp.txt";
    const QString report = testing_support::baseDir() + "/tmp/Dovane-Diagnoza-2026-03-14_0930.txt";
};

TEST_F(ComposeModeTest, LeavesADraftWithTheReportAttached) {
    EXPECT_EQ(
        Engine::runSync({"compose", "support@dovane.app", "Dovane 3.4.1: diagnoză", body, report}),
        "OK\n");
    const QStringList files = drafts();
    ASSERT_EQ(files.size(), 1);
    // Maildir flags follow ":2," in alphabetical order: D marks a draft and S a message already
    // seen.
    EXPECT_TRUE(files[0].endsWith(":2,DS"));
    const auto mail =
        MailParse::parse((fx::root() + "/local/.Drafts/cur/" + files[0]).toStdString());
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->to, "support@dovane.app");
    EXPECT_EQ(mail->subject, "Dovane 3.4.1: diagnoză");
    // Trimming both ends leaves the number of line breaks after the body open; the inner empty
    // line must survive.
    EXPECT_EQ(QString::fromStdString(mail->text).trimmed(), "Bună ziua,\n\nDescrierea problemei:");
    ASSERT_EQ(mail->attachments.size(), 1u);
    EXPECT_EQ(mail->attachments[0].name, "Dovane-Diagnoza-2026-03-14_0930.txt");
    EXPECT_EQ(mail->attachments[0].size, QFileInfo(report).size());
}

TEST_F(ComposeModeTest, Refusals) {
    // The CR LF would end the address header and begin a Bcc header of its own, so the address is
    // refused.
    EXPECT_EQ(Engine::runSync({"compose", "a@b.c\r\nBcc: x@y.z", "s", body, report}),
              "ERR\tother\taddress\n");
    EXPECT_EQ(Engine::runSync({"compose", "a@b.c", "s", body, report + ".missing"}),
              "ERR\tother\tread\n");
    EXPECT_EQ(Engine::runSync({"compose", "a@b.c", "s"}), "ERR\tother\n");
    // Checked after all three refusals, so a draft left behind by any one of them fails here.
    EXPECT_TRUE(drafts().isEmpty());
}

} // namespace
