// The archive window as a user reaches it from the main window, on the real model, the real
// archive model and the real stand-in engine: the Inbox of a Gmail account exported through the
// export screens, then browsed from the done screen (a search, the reader, an attachment saved),
// or moved out by a free-space run and restored from the archive, stopped and continued.
#include "freespace/RestoreRun.h"
#include "platform/OffMain.h"
#include "platform/SavePanelDouble.h"
#include "tests/freespace/MailboxContents.h"
#include "tests/ui/FreeSteps.h"
#include "ui/archive/ArchiveWindow.h"

#include <string_view>

namespace {

namespace wf = window_finder;
using mailbox_contents::messages;
using mailbox_contents::statuses;

// More than two slices of a restore pass (25 messages each): a Stop seen after the first slice
// lands while the second is under way, and the rest stays behind.
constexpr int kPlain = 60;
const QByteArray kTenderBytes("PK\x03\x04 tender\x00\xff figures\r\n", 26);

class ArchiveJourney : public FreeJourneyFixture {
protected:
    void SetUp() override {
        FreeJourneyFixture::SetUp();
        for (int i = 1; i <= kPlain; ++i)
            mailbox_contents::deliver("", QStringLiteral("%1.M%1.h").arg(i),
                                      QStringLiteral("<m%1@x>").arg(i), fx::kSpring.addDays(i));
        deliverTender();
        Mailbox(fx::root()).save();
    }
    void TearDown() override {
        EXPECT_TRUE(platform::waitForWorkers(std::chrono::seconds(60)));
        FreeJourneyFixture::TearDown();
    }

    // The one message about the harbour, with an attachment.
    static void deliverTender() {
        const QDateTime received = fx::kSpring.addDays(kPlain + 1);
        const QString path = fx::message("work", "", "99.M99.h:2,S", received);
        testing_support::writeFile(
            path, "From: Ana Pop <ana@example.org>\r\nTo: me@example.org\r\n"
                  "Subject: Harbour tender\r\nMessage-ID: <tender@x>\r\n"
                  "Date: Wed, 17 May 2023 09:00:00 +0000\r\nMIME-Version: 1.0\r\n"
                  "Content-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n"
                  "--b1\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n"
                  "The harbour tender is attached.\r\n"
                  "--b1\r\nContent-Type: application/octet-stream; name=\"tender.bin\"\r\n"
                  "Content-Disposition: attachment; filename=\"tender.bin\"\r\n"
                  "Content-Transfer-Encoding: base64\r\n\r\n" +
                      kTenderBytes.toBase64() + "\r\n--b1--\r\n");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(received, QFileDevice::FileModificationTime);
    }

    // The archive window shown on the export, indexed and listing every message.
    static void waitListed(ArchiveWindow& archive, int rows) {
        QQuickWindow* window = archive.window();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        const ArchiveModel& am = archive.model();
        ASSERT_TRUE(JourneyWindow::reach([&] {
            return am.current() && !am.indexing() && !am.searching() &&
                   am.matchCount() == std::optional<int>(rows);
        })) << am.rows().size();
        wf::settle(*window);
    }
    static QQuickItem* item(ArchiveWindow& archive, const QString& name,
                            QQuickItem* from = nullptr) {
        return wf::first(from ? from : archive.window()->contentItem(), name);
    }
    static void click(ArchiveWindow& archive, QQuickItem* target) {
        ASSERT_NE(target, nullptr);
        wf::click(*archive.window(), target);
        wf::settle(*archive.window());
    }
    static QByteArray contents(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(ArchiveJourney, TheDoneScreenOpensTheArchiveWhereAFoundMessageIsReadAndItsFileSaved) {
    Model model;
    JourneyWindow w(model);
    ASSERT_TRUE(w.shown());
    ArchiveWindow archive(w.engine());
    model.setArchiveDoor(archive.door());
    platform::SavePanelDouble panel;

    QString root;
    ASSERT_NO_FATAL_FAILURE(free_steps::exportInbox(w, model, root));
    w.click(w.item("archive"));
    ASSERT_NO_FATAL_FAILURE(waitListed(archive, kPlain + 1));
    EXPECT_EQ(archive.model().current()->root, root);

    // The word typed and searched: one row, the word marked in its subject.
    QQuickWindow& aw = *archive.window();
    click(archive, item(archive, "searchField"));
    for (const char c : std::string_view("harbour"))
        QTest::keyClick(&aw, c);
    QTest::keyClick(&aw, Qt::Key_Return);
    const ArchiveModel& am = archive.model();
    ASSERT_TRUE(w.reach(
        [&] { return am.query() == "harbour" && !am.searching() && am.rows().size() == 1; }));
    wf::settle(aw);
    QQuickItem* row = item(archive, "row");
    ASSERT_NE(row, nullptr);
    const QString subject = item(archive, "subject", row)->property("text").toString();
    EXPECT_TRUE(subject.contains(">Harbour</span>")) << subject.toStdString();
    EXPECT_NE(item(archive, "paperclip", row), nullptr);

    // Selected: the reader's head lines say who wrote it, to whom and where it was.
    click(archive, row);
    EXPECT_EQ(am.selectedPath(), row->property("path").toString());
    QQuickItem* sheetItem = nullptr;
    QObject* sheet = nullptr;
    ASSERT_TRUE(w.reach([&] {
        sheetItem = item(archive, "messageSheet");
        sheet = sheetItem ? sheetItem->property("sheet").value<QObject*>() : nullptr;
        return sheet != nullptr;
    }));
    wf::settle(aw);
    QStringList head;
    for (const QVariant& line : sheet->property("lines").toList())
        head << line.toMap().value("label").toString() + ": " +
                    line.toMap().value("value").toString();
    ASSERT_EQ(head.size(), 4) << head.join('\n').toStdString();
    EXPECT_TRUE(head[0].contains("ana@example.org")) << head[0].toStdString();
    EXPECT_TRUE(head[1].contains("me@example.org")) << head[1].toStdString();
    EXPECT_TRUE(head[3].endsWith("Inbox")) << head[3].toStdString();
    EXPECT_EQ(wf::named(sheetItem, "headLine").size(), head.size());
    // The subject reads as it is, with the search word marked.
    QQuickItem* subjectItem = item(archive, "subject", sheetItem);
    QString subjectText;
    QMetaObject::invokeMethod(subjectItem, "getText", Q_RETURN_ARG(QString, subjectText),
                              Q_ARG(int, 0), Q_ARG(int, subjectItem->property("length").toInt()));
    EXPECT_EQ(subjectText, "Harbour tender");
    EXPECT_TRUE(sheet->property("styledSubject").toString().contains(">Harbour</span>"));

    // Its attachment saved where the save panel says: the very bytes.
    const QString chosen = chosen_ + "/tender.bin";
    panel.answer = chosen;
    click(archive, item(archive, "saveAttachment", sheetItem));
    ASSERT_TRUE(w.reach([&] { return contents(chosen) == kTenderBytes; }))
        << contents(chosen).toHex().toStdString();
    ASSERT_EQ(panel.requests.size(), 1);
    EXPECT_EQ(panel.requests[0].name, "tender.bin");
    EXPECT_EQ(sheet->property("attError").toString(), "");

    archive.closeWindow();
    w.close();
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join('\n').toStdString();
}

TEST_F(ArchiveJourney, MessagesMovedOutAreRestoredFromTheArchiveStoppedAndContinued) {
    const QStringList original = messages();
    ASSERT_EQ(original.size(), kPlain + 1);
    Model model;
    JourneyWindow w(model);
    ASSERT_TRUE(w.shown());
    ArchiveWindow archive(w.engine());
    model.setArchiveDoor(archive.door());

    QString root;
    ASSERT_NO_FATAL_FAILURE(free_steps::exportInbox(w, model, root));
    w.click(w.button(model.t("nav.done")));
    ASSERT_NO_FATAL_FAILURE(free_steps::turnOnDeleting(w, alerts_));
    ASSERT_NO_FATAL_FAILURE(free_steps::reachSummary(w, model));
    ASSERT_NO_FATAL_FAILURE(free_steps::chooseForReview(w, model));
    ASSERT_NO_FATAL_FAILURE(free_steps::deleteChosen(w, model, alerts_));
    ASSERT_EQ(statuses(root), QStringList(kPlain + 1, "deleted"));

    // Browsed, as an export's Browse button does, then restore: all of the list.
    model.openArchive(root);
    ASSERT_NO_FATAL_FAILURE(waitListed(archive, kPlain + 1));
    click(archive, item(archive, "restoreMenu"));
    QQuickItem* all = nullptr;
    ASSERT_TRUE(w.reach([&] { return (all = item(archive, "restoreAll")) != nullptr; }));
    EXPECT_EQ(all->property("text"),
              QStringLiteral("All %1 messages in this list").arg(kPlain + 1));
    // Each message takes a while, so that Stop comes while the first pass works.
    qputenv("DOVANE_FAULTS", "*\tstep-delay\t50");
    const qsizetype asked = alerts_.shown.size();
    click(archive, all);
    ASSERT_TRUE(w.reach([&] { return alerts_.shown.size() == asked + 1; }));
    const platform::Alert confirm = alerts_.shown.last();
    EXPECT_EQ(confirm.title, QStringLiteral("Restore %1 messages to Outlook?").arg(kPlain + 1));
    ASSERT_TRUE(alerts_.answer({int(confirm.buttons.indexOf("Restore")), {}}));

    // The main window's restore screen at work, the archive out of its way; stopped.
    RestoreRun& restore = RestoreRun::shared();
    ASSERT_TRUE(w.reach([&] { return free_steps::showing(w, "restoreWorking"); }));
    EXPECT_FALSE(archive.window()->isVisible());
    EXPECT_EQ(restore.phase(), RestoreRun::Phase::running);
    // Stop once the first pass has put some back: the rest stays for Continue.
    ASSERT_TRUE(w.reach([&] { return restore.progress() && restore.progress()->done > 0; }));
    w.click(w.item("restoreStop"));
    qunsetenv("DOVANE_FAULTS");
    ASSERT_TRUE(w.reach([&] { return free_steps::showing(w, "restoreResult"); }));
    EXPECT_EQ(free_steps::text(w, "restoreTitle"), model.t("rs.stopped"));
    EXPECT_TRUE(free_steps::showing(w, "restoreLeft"));
    const int left = restore.leftCount();
    EXPECT_GT(left, 0);
    EXPECT_LT(left, kPlain + 1);
    EXPECT_EQ(statuses(root).count("restored"), kPlain + 1 - left);

    // Continued: the rest goes back.
    w.click(w.button(model.t("rs.continue")));
    ASSERT_TRUE(w.reach([&] {
        return restore.phase() == RestoreRun::Phase::finished &&
               free_steps::showing(w, "restoreResult");
    }));
    EXPECT_EQ(free_steps::text(w, "restoreTitle"), model.t("rs.finished"));
    EXPECT_EQ(restore.leftCount(), 0);
    EXPECT_EQ(messages(), original); // each back in its folder, once
    EXPECT_EQ(statuses(root), QStringList(kPlain + 1, "restored"));

    w.click(w.button(model.t("rs.done")));
    EXPECT_EQ(restore.phase(), RestoreRun::Phase::idle);
    w.close();
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join('\n').toStdString();
}

} // namespace
