// An export folder moved away and back by hand, outside the program, while the main window shows
// the export screen or the free-space tab's pick stage: each time the program comes back to the
// front, the missing-export banner and the pick stage follow the folder, without a visit to another
// tab.
#include "platform/ActivationDouble.h"
#include "tests/freespace/MailboxContents.h"
#include "tests/ui/FreeSteps.h"

namespace {

using free_steps::showing;
using free_steps::text;

class ExportsFollow : public FreeJourneyFixture {
protected:
    void SetUp() override {
        FreeJourneyFixture::SetUp();
        mailbox_contents::deliver("", "1.M1.h", "<one@x>", fx::kSpring);
        mailbox_contents::deliver("", "2.M2.h", "<two@x>", fx::kSpring.addDays(1));
        Mailbox(fx::root()).save();
    }

    // The folder names of the summary's tree.
    static QStringList folders(const JourneyWindow& w) {
        QStringList out;
        for (QQuickItem* name : window_finder::named(w.content(), "folderName"))
            if (name->isVisible()) out << name->property("text").toString();
        return out;
    }

    platform::ActivationDouble activation_;
};

TEST_F(ExportsFollow, TheBannerAndThePickStageFollowAFolderMovedByHand) {
    Model model;
    model.startUp();
    JourneyWindow w(model);
    ASSERT_TRUE(w.shown());
    ASSERT_TRUE(w.reach([&] { return model.startedUp(); }));
    QString root;
    ASSERT_NO_FATAL_FAILURE(free_steps::exportInbox(w, model, root));
    w.click(w.button(model.t("nav.done")));
    EXPECT_FALSE(showing(w, "issue-expMissing"));
    const QString banner =
        model.t("iss.expMissing", {{"d", model.shortDate(model.exports()->lastExport().at)}});
    const QString aside = root.chopped(1) + " aside";

    // Moved away in the file manager while the export screen shows, then back to the program: the
    // banner.
    ASSERT_TRUE(QDir().rename(root.chopped(1), aside));
    activation_.activate();
    ASSERT_TRUE(w.reach([&] { return showing(w, "issue-expMissing"); }));
    EXPECT_EQ(window_finder::first(w.item("issue-expMissing"), "text")->property("text"), banner);

    // Free space finds no export.
    ASSERT_NO_FATAL_FAILURE(free_steps::turnOnDeleting(w, alerts_));
    ASSERT_TRUE(w.reach([&] { return showing(w, "noExports"); }));
    EXPECT_EQ(text(w, "noExports"), model.t("cl.pick.none"));

    // Moved back: the banner goes, and the pick stage checks and lists the export's messages.
    ASSERT_TRUE(QDir().rename(aside, root.chopped(1)));
    activation_.activate();
    ASSERT_TRUE(w.reach([&] { return !showing(w, "issue-expMissing"); }));
    ASSERT_NO_FATAL_FAILURE(free_steps::reachSummary(w, model));
    EXPECT_FALSE(showing(w, "noExports"));
    EXPECT_EQ(folders(w), QStringList{"Inbox"});

    // Away once more, with the pick stage showing: both follow again.
    ASSERT_TRUE(QDir().rename(root.chopped(1), aside));
    activation_.activate();
    ASSERT_TRUE(w.reach([&] { return showing(w, "issue-expMissing") && showing(w, "noExports"); }));
    EXPECT_EQ(model.tab(), NavTab::cleanup);
    w.close();
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join('\n').toStdString();
}

} // namespace
