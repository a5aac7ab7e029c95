// The message sheet's texts, the height of its head, the names proposed for attachments and the
// saving of an attachment through the save panel, on real message files.
#include "platform/SavePanelDouble.h"
#include "tests/support/EventWait.h"
#include "tests/support/TestHome.h"
#include "ui/freespace/AttachmentSave.h"
#include "ui/freespace/MessageSheetState.h"

#include <QDir>
#include <QFile>
#include <QVariantMap>

namespace {

using testing_support::baseDir;
using testing_support::readFile;
using testing_support::waitUntil;
using testing_support::writeFile;

// Counts copies of `piece`, not UTF-16 units: 130 copies of a two-unit character make a string of
// 260 units.
QString repeated(const QString& piece, int n) {
    QString out;
    for (int i = 0; i < n; ++i)
        out += piece;
    return out;
}

TEST(AttachmentNames, TheProposedNameIsCleanedAndCut) {
    const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two UTF-16 units
    const QString accent = QStringLiteral("e\u0301");           // a letter and its accent
    // Slashes and colons become dashes, control characters are dropped, and dots and spaces at
    // either end are trimmed; if nothing is left, the name is "attachment". U+202E reverses the
    // display of what follows it, so "invoicetxt.exe" would read as "invoiceexe.txt" if it stayed.
    // The cut is at 120 characters as a reader sees them: 119 x's and one emoji fit although they
    // take 121 units, and an accent stays with its letter.
    const struct {
        QString given;
        QString proposed;
    } cases[] = {
        {"a/b:c.pdf", "a-b-c.pdf"},
        {"/etc/passwd", "-etc-passwd"},
        {"..hidden.txt. ", "hidden.txt"},
        {" . . ", "attachment"},
        {"", "attachment"},
        {"\t\n", "attachment"},
        {"line\nbreak\tand tab.txt", "linebreakand tab.txt"},
        {QStringLiteral("invoice\u202Etxt.exe"), "invoicetxt.exe"},
        {repeated("x", 300), repeated("x", 120)},
        {repeated("x", 119) + grin + grin, repeated("x", 119) + grin},
        {repeated("x", 119) + accent + "y", repeated("x", 119) + accent},
        {repeated(grin, 130), repeated(grin, 120)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AttachmentSave::proposedName(c.given), c.proposed) << c.given.toStdString();
}

TEST(MessageSheet, TheHeadTakesAtMostAboutHalfOfTheSheet) {
    // A head that fits keeps its own height, as 50 in 600 does. A taller one is capped: 400 in 600
    // gets 284. In a small sheet the cap stops at 80, so offers of 150 and 100 both give 80, and
    // an empty head still gets 1.
    const struct {
        double offered, head, area;
    } cases[] = {
        {600, 400, 284}, {150, 400, 80}, {600, 50, 50}, {600, 0, 1}, {100, 90, 80},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MessageSheetState::headArea(c.offered, c.head), c.area)
            << c.offered << " " << c.head;
}

// Wraps a message built in memory; no "m.eml" is written for it, since the content is made from
// the parsed fields.
CleanupModel::ViewedMessage viewed(const MailParse::Message& m, const QString& folder = {}) {
    return CleanupModel::ViewedMessage(baseDir() + "/export/", "m.eml", folder, m);
}

// Joins label and value into one string, so a single comparison covers the wording, the order and
// the absence of extra lines.
QStringList lineTexts(const QVariantList& lines) {
    QStringList out;
    for (const QVariant& line : lines)
        out << line.toMap().value("label").toString() + ": " +
                   line.toMap().value("value").toString();
    return out;
}

// The second argument of contentOf tells whether a web view can run; it decides between the HTML
// and the plain text.
TEST(MessageSheet, WhatTheSheetShowsOfAMessage) {
    MailParse::Message bare;
    MessageSheetState::Content c = MessageSheetState::contentOf(viewed(bare), true);
    EXPECT_EQ(c.subject, "(no subject)");
    EXPECT_TRUE(c.lines.isEmpty());
    EXPECT_TRUE(c.attachments.isEmpty());
    EXPECT_FALSE(c.truncated);

    MailParse::Message full;
    full.subject = "Offer";
    full.from = "Ana <ana@example.org>";
    full.cc = "team@example.org";
    full.date = "Tue, 3 Mar 2020 10:00:00 +0000";
    full.text = "plain words";
    full.html = "";
    full.truncated = true;
    full.attachments = {{"", "application/pdf", 2048}, {"notes.txt", "text/plain", 12}};
    c = MessageSheetState::contentOf(viewed(full, "[Gmail]/Sent Mail"), true);
    EXPECT_EQ(c.subject, "Offer");
    // Just the last part of the folder path is shown: "[Gmail]/Sent Mail" becomes "Sent Mail".
    EXPECT_EQ(lineTexts(c.lines),
              (QStringList{"From: Ana <ana@example.org>", "Cc: team@example.org",
                           "Date: Tue, 3 Mar 2020 10:00:00 +0000", "Folder: Sent Mail"}));
    ASSERT_EQ(c.attachments.size(), 2);
    // An attachment without a name goes by its type. The size follows in brackets, and its format
    // is left open here.
    EXPECT_TRUE(c.attachments[0].toMap().value("title").toString().startsWith("application/pdf ("));
    EXPECT_TRUE(c.attachments[1].toMap().value("title").toString().startsWith("notes.txt ("));
    EXPECT_TRUE(c.truncated);
    // An HTML body that is present but empty shows the plain text.
    EXPECT_EQ(c.html, "");
    EXPECT_EQ(c.text, "plain words");

    // The word "steal" stands both in the click handler and in the script, so its absence below
    // shows that both were removed while the paragraph's text stayed.
    full.html = "<p onclick=\"steal()\">rich</p><script>steal()</script>";
    c = MessageSheetState::contentOf(viewed(full), true);
    EXPECT_TRUE(c.html.contains("rich"));
    EXPECT_TRUE(c.html.contains("Content-Security-Policy"));
    EXPECT_FALSE(c.html.contains("steal"));
    EXPECT_EQ(c.text, "");
    // Where no web view can run, the text stands in.
    c = MessageSheetState::contentOf(viewed(full), false);
    EXPECT_EQ(c.html, "");
    EXPECT_EQ(c.text, "plain words");
}

// A message with one attachment, "re:port/1.txt", holding "hello, world".
const char* const kWithAttachment =
    "From: a@example.org\r\n"
    "Subject: Report\r\n"
    "Content-Type: multipart/mixed; boundary=\"B\"\r\n\r\n"
    "--B\r\nContent-Type: text/plain\r\n\r\nsee attached\r\n"
    "--B\r\nContent-Type: text/plain; name=\"re:port/1.txt\"\r\n"
    "Content-Disposition: attachment; filename=\"re:port/1.txt\"\r\n"
    "Content-Transfer-Encoding: base64\r\n\r\n"
    "aGVsbG8sIHdvcmxk\r\n--B--\r\n";

// Puts a real message file on disk, parses it and shows it in a sheet; the tests then save
// attachment 0, with the panel double giving the user's answer.
class AttachmentSaving : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        root = baseDir() + "/export/";
        writeFile(root + "m.eml", kWithAttachment);
        auto parsed = MailParse::parse(QFile::encodeName(root + "m.eml").toStdString());
        // A fatal failure in SetUp keeps the test body from running, so no test reaches a null
        // `sheet`.
        ASSERT_TRUE(parsed);
        CleanupModel::ViewedMessage v(root, "m.eml", "Inbox", *parsed);
        sheet = std::make_unique<MessageSheetState>();
        sheet->show(v, MessageSheetState::contentOf(v, false));
        QDir().mkpath(baseDir() + "/chosen");
    }
    bool failed() const { return !sheet->attError().isEmpty(); }
    // A file that can't be opened reads as empty, so a wait can poll this before the file exists.
    static QByteArray contents(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString root;
    // Declared before `sheet`, so the double is in place when the sheet is made and is destroyed
    // after it.
    platform::SavePanelDouble panel;
    std::unique_ptr<MessageSheetState> sheet;
};

TEST_F(AttachmentSaving, TheBytesGoExactlyWhereTheUserChose) {
    const QString chosen = baseDir() + "/chosen/report.txt";
    panel.answer = chosen;
    sheet->saveAttachment(0);
    // Waits for the full bytes, not just for the file, because saving finishes after
    // saveAttachment has returned.
    ASSERT_TRUE(waitUntil([&] { return contents(chosen) == "hello, world"; }));
    ASSERT_EQ(panel.requests.size(), 1);
    EXPECT_EQ(panel.requests[0].name, "re-port-1.txt");
    EXPECT_EQ(panel.requests[0].replaceQuestion.replace, "Replace"); // the texts table's words
    EXPECT_EQ(sheet->attError(), "");
    // The chosen name must be the one file listed, with no working copy left beside it.
    EXPECT_EQ(QDir(baseDir() + "/chosen").entryList(QDir::Files), QStringList{"report.txt"});
}

TEST_F(AttachmentSaving, CancellingLeavesNoFileAndNoError) {
    panel.answer = std::nullopt;
    sheet->saveAttachment(0);
    // Nothing signals that no file was written, so once the panel has been asked, events run for a
    // while longer to give a stray write or error time to appear.
    ASSERT_TRUE(waitUntil([&] { return panel.requests.size() == 1; }));
    testing_support::runEventsFor(100);
    EXPECT_TRUE(QDir(baseDir() + "/chosen").entryList(QDir::Files).isEmpty());
    EXPECT_EQ(sheet->attError(), "");
}

TEST_F(AttachmentSaving, ALinkAtTheChosenPlaceIsNeverFollowed) {
    const QString outside = baseDir() + "/outside.txt";
    writeFile(outside, "untouched");
    const QString chosen = baseDir() + "/chosen/report.txt";
    // The chosen place is a link to a file elsewhere. Writing through it would change that file,
    // so the save has to fail and leave "untouched" as it was.
    ASSERT_TRUE(QFile::link(outside, chosen));
    panel.answer = chosen;
    sheet->saveAttachment(0);
    ASSERT_TRUE(waitUntil([&] { return failed(); }));
    EXPECT_EQ(readFile(outside), "untouched");
    EXPECT_EQ(sheet->attError(), "The attachment could not be saved.");
}

TEST_F(AttachmentSaving, AMessageGoneSinceItWasReadShowsTheErrorWithoutAPanel) {
    // The sheet still holds the parsed message, but saving needs the file itself, and finds it
    // gone before the user is asked for a place.
    ASSERT_TRUE(QFile::remove(root + "m.eml"));
    sheet->saveAttachment(0);
    ASSERT_TRUE(waitUntil([&] { return failed(); }));
    EXPECT_TRUE(panel.requests.isEmpty());
    EXPECT_EQ(sheet->attError(), "The attachment could not be saved.");
    // The next attempt clears the error while it runs.
    writeFile(root + "m.eml", kWithAttachment);
    // Holding the panel open keeps the second save unfinished. The error is checked before events
    // run, so saveAttachment must clear it at once; cancelling afterwards brings no new error.
    panel.holding = true;
    sheet->saveAttachment(0);
    EXPECT_EQ(sheet->attError(), "");
    ASSERT_TRUE(waitUntil([&] { return panel.open.size() == 1; }));
    panel.finish(std::nullopt);
    EXPECT_EQ(sheet->attError(), "");
}

} // namespace
