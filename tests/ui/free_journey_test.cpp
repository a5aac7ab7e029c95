// The free-space journey as a user goes through it in the main window, on the real model and the
// real stand-in engine: a folder of a Gmail account exported through the export screens, deleting
// turned on with its consent, both checks, Choose, the removal of every exported message, their
// purge, then the restore of all of them: each original message back in its folder once.
#include "freespace/CleanupModel.h"
#include "freespace/RestoreRun.h"
#include "platform/AlertsDouble.h"
#include "tests/freespace/MailboxContents.h"
#include "tests/ui/ExportSteps.h"

#include <QFile>

namespace {

namespace wf = window_finder;
using mailbox_contents::messages;
using mailbox_contents::statuses;
using Stage = CleanupModel::Stage;

class FreeJourney : public ExportJourneyFixture {
protected:
    void SetUp() override {
        ExportJourneyFixture::SetUp();
        fx::account("work", "Lucru", "imap", "imap.gmail.com");
        QDir(fx::root() + "/work/cur").removeRecursively();
        mailbox_contents::deliver("", "1.M1.h", "<one@x>", fx::kSpring);
        mailbox_contents::deliver("", "2.M2.h", "<two@x>", fx::kSpring.addDays(1));
        mailbox_contents::deliver("", "3.M3.h", "<three@x>", fx::kSpring.addDays(2));
        Mailbox(fx::root()).save();
    }

    static bool showing(const JourneyWindow& w, const QString& name) {
        const QQuickItem* item = w.item(name);
        return item && item->isVisible();
    }
    static QString text(const JourneyWindow& w, const QString& name) {
        const QQuickItem* item = w.item(name);
        return item ? item->property("text").toString() : QString();
    }
    static QStringList consents() {
        QStringList out;
        for (const QByteArray& line :
             testing_support::readFile(CleanupModel::consentLog()).split('\n'))
            if (!line.isEmpty()) out << QString::fromUtf8(line).section(u'\t', 2);
        return out;
    }
    QStringList alertTitles() const {
        QStringList out;
        for (const platform::Alert& a : alerts_.shown)
            out << a.title;
        return out;
    }

    platform::AlertsDouble alerts_;
};

TEST_F(FreeJourney, ExportedMessagesAreMovedPurgedAndEachRestoredOnce) {
    const QStringList original = messages();
    ASSERT_EQ(original.size(), 3);
    Model model;
    JourneyWindow w(model);
    ASSERT_TRUE(w.shown());

    ASSERT_NO_FATAL_FAILURE(export_steps::openChoice(w, model));
    ASSERT_NO_FATAL_FAILURE(export_steps::tickOnly(w, "Inbox"));
    ASSERT_NO_FATAL_FAILURE(export_steps::chooseOtherPlace(w, model));
    ASSERT_NO_FATAL_FAILURE(export_steps::runToDone(w, model));
    EXPECT_EQ(text(w, "count"), "3 messages · ✓ Verified twice");
    QString root = model.exportRun()->exportResult().dest;
    if (!root.endsWith(u'/')) root += u'/';
    w.click(w.button(model.t("nav.done")));

    // Deleting is off: the consent gates the button, and the question asks once more.
    ASSERT_NO_FATAL_FAILURE(w.openTab("cleanup"));
    ASSERT_TRUE(showing(w, "offCard"));
    EXPECT_FALSE(w.item("turnOn")->isEnabled());
    w.click(w.item("ack"));
    alerts_.script = {{1, {}}};
    w.click(w.item("turnOn"));
    EXPECT_EQ(alertTitles(), QStringList{"Turn on deleting?"});
    EXPECT_EQ(consents(),
              QStringList{"free-space: turned on (backup responsibility and Terms accepted)"});

    // Both checks run, then the summary's tree names the exported folder.
    ASSERT_TRUE(w.reach([&] { return showing(w, "readyLine"); }))
        << model.cleanup()->error().value_or("").toStdString();
    QStringList folders;
    for (QQuickItem* name : wf::named(w.content(), "folderName"))
        if (name->isVisible()) folders << name->property("text").toString();
    EXPECT_EQ(folders, QStringList{"Inbox"});

    QQuickItem* choose = w.button(model.t("fr.page.choose"));
    ASSERT_NE(choose, nullptr);
    ASSERT_TRUE(w.reach([&] { return choose->isEnabled(); }));
    w.click(choose);
    ASSERT_TRUE(w.reach([&] { return model.cleanup()->stage() == Stage::review; }))
        << model.cleanup()->error().value_or("").toStdString();
    wf::settle(w.window());
    ASSERT_TRUE(showing(w, "reviewCard"));
    // What the review window offers: every exported message, all chosen.
    QStringList chosen;
    for (const Cleanup::Candidate& c : model.cleanup()->picked().chosen)
        chosen << c.meta.messageID;
    chosen.sort();
    EXPECT_EQ(chosen, (QStringList{"<one@x>", "<three@x>", "<two@x>"}));

    // Its Delete button, confirmed.
    alerts_.script = {{1, {}}};
    model.cleanup()->confirmAndRun();
    ASSERT_TRUE(w.reach([&] { return showing(w, "freeDone"); }));
    EXPECT_TRUE(text(w, "moved").startsWith("3 messages moved out of Outlook"))
        << text(w, "moved").toStdString();
    EXPECT_FALSE(showing(w, "failed"));
    EXPECT_FALSE(showing(w, "skipped"));
    EXPECT_EQ(statuses(root), QStringList(3, "deleted"));
    for (const QString& line : messages())
        EXPECT_FALSE(line.startsWith("Inbox | ")) << line.toStdString();

    // Freeing the space now, confirmed.
    alerts_.script = {{1, {}}};
    w.click(w.item("purge"));
    EXPECT_EQ(alertTitles().last(), "Delete 3 messages for good from Deleted Items?");
    ASSERT_TRUE(w.reach([&] { return text(w, "messageLine") == CleanupModel::purgeText(3, 0); }))
        << model.cleanup()->error().value_or("").toStdString();
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(statuses(root), QStringList(3, "purged"));

    // Everything restored: each message back in its folder exactly once, and the ledger says so.
    RestoreRun& restore = RestoreRun::shared();
    ASSERT_TRUE(restore.start(root, Cleanup::latest(Cleanup::readLedger(root)).values()));
    ASSERT_TRUE(w.reach([&] { return restore.phase() == RestoreRun::Phase::finished; }));
    EXPECT_EQ(messages(), original);
    EXPECT_EQ(statuses(root), QStringList(3, "restored"));
    restore.close();

    w.close();
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join('\n').toStdString();
}

} // namespace
