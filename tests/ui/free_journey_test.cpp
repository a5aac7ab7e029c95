// The free-space journey as a user goes through it in the main window, on the real model and the
// real stand-in engine: a folder of a Gmail account exported through the export screens, deleting
// turned on with its consent, both checks, Choose, the removal of every exported message, their
// purge, then the restore of all of them: each original message back in its folder once.
#include "freespace/RestoreRun.h"
#include "tests/freespace/MailboxContents.h"
#include "tests/ui/FreeSteps.h"

#include <QFile>

namespace {

namespace wf = window_finder;
using free_steps::showing;
using free_steps::text;
using mailbox_contents::messages;
using mailbox_contents::statuses;

class FreeJourney : public FreeJourneyFixture {
protected:
    void SetUp() override {
        FreeJourneyFixture::SetUp();
        mailbox_contents::deliver("", "1.M1.h", "<one@x>", fx::kSpring);
        mailbox_contents::deliver("", "2.M2.h", "<two@x>", fx::kSpring.addDays(1));
        mailbox_contents::deliver("", "3.M3.h", "<three@x>", fx::kSpring.addDays(2));
        Mailbox(fx::root()).save();
    }

    static QStringList consents() {
        QStringList out;
        for (const QByteArray& line :
             testing_support::readFile(CleanupModel::consentLog()).split('\n'))
            if (!line.isEmpty()) out << QString::fromUtf8(line).section(u'\t', 2);
        return out;
    }
};

TEST_F(FreeJourney, ExportedMessagesAreMovedPurgedAndEachRestoredOnce) {
    const QStringList original = messages();
    ASSERT_EQ(original.size(), 3);
    Model model;
    JourneyWindow w(model);
    ASSERT_TRUE(w.shown());

    QString root;
    ASSERT_NO_FATAL_FAILURE(free_steps::exportInbox(w, model, root));
    EXPECT_EQ(text(w, "count"), "3 messages · ✓ Verified twice");
    w.click(w.button(model.t("nav.done")));

    // Deleting is off: the consent gates the button, and the question asks once more.
    ASSERT_NO_FATAL_FAILURE(free_steps::turnOnDeleting(w, alerts_));
    EXPECT_EQ(alertTitles(), QStringList{"Turn on deleting?"});
    EXPECT_EQ(consents(),
              QStringList{"free-space: turned on (backup responsibility and Terms accepted)"});

    // Both checks run, then the summary's tree names the exported folder.
    ASSERT_NO_FATAL_FAILURE(free_steps::reachSummary(w, model));
    QStringList folders;
    for (QQuickItem* name : wf::named(w.content(), "folderName"))
        if (name->isVisible()) folders << name->property("text").toString();
    EXPECT_EQ(folders, QStringList{"Inbox"});

    ASSERT_NO_FATAL_FAILURE(free_steps::chooseForReview(w, model));
    // What the review window offers: every exported message, all chosen.
    QStringList chosen;
    for (const Cleanup::Candidate& c : model.cleanup()->picked().chosen)
        chosen << c.meta.messageID;
    chosen.sort();
    EXPECT_EQ(chosen, (QStringList{"<one@x>", "<three@x>", "<two@x>"}));

    // Its Delete button, confirmed.
    ASSERT_NO_FATAL_FAILURE(free_steps::deleteChosen(w, model, alerts_));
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
