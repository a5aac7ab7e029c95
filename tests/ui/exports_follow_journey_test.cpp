// An export folder moved away and back by hand, outside the program: whether the program learns of
// it by coming back to the front or by a tab being shown, the missing-export warning, the export
// tab's card and the free-space tab's lists tell the same each time. Then a folder moved through
// the program: the export tab's card and the pro panel name its new place.
#include "platform/ActivationDouble.h"
#include "tests/freespace/MailboxContents.h"
#include "tests/ui/FreeSteps.h"

namespace {

namespace wf = window_finder;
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
        for (QQuickItem* name : wf::named(w.content(), "folderName"))
            if (name->isVisible()) out << name->property("text").toString();
        return out;
    }
    static QString text(QQuickItem* item) { return item ? item->property("text").toString() : ""; }

    // The export tab tells that the folder is `away`, or that it is there: the warning and the
    // card's state line.
    static bool exportTabTells(const JourneyWindow& w, const Model& model, bool away) {
        const bool missingLine = text(w.item("stateLine")).contains(model.t("ex.missing"));
        const QString warning =
            model.t("iss.expMissing", {{"d", model.shortDate(model.exports()->lastExport().at)}});
        return showing(w, "issue-expMissing") == away && missingLine == away &&
               (!away || text(wf::first(w.item("issue-expMissing"), "text")) == warning);
    }
    // The free-space tab tells the same: the warning, and no export or the export's messages.
    static bool freeTabTells(const JourneyWindow& w, bool away) {
        return showing(w, "issue-expMissing") == away && showing(w, "noExports") == away &&
               (away || folders(w) == QStringList{"Inbox"});
    }

    platform::ActivationDouble activation_;
};

TEST_F(ExportsFollow, TheWarningAndTheListsTellTheSameOfAFolderMovedByHand) {
    Model model;
    model.startUp();
    JourneyWindow w(model);
    ASSERT_TRUE(w.shown());
    ASSERT_TRUE(w.reach([&] { return model.startedUp(); }));
    QString root;
    ASSERT_NO_FATAL_FAILURE(free_steps::exportInbox(w, model, root));
    w.click(w.button(model.t("nav.done")));
    EXPECT_FALSE(showing(w, "issue-expMissing"));
    ASSERT_NO_FATAL_FAILURE(free_steps::turnOnDeleting(w, alerts_));
    ASSERT_NO_FATAL_FAILURE(free_steps::reachSummary(w, model));
    const QString aside = root.chopped(1) + " aside";

    // Moved in the file manager, then the program learns of it by a tab shown or by coming to
    // the front; the first tab looked at tells it, then the other.
    const struct {
        const char* name;
        bool away;
        const char* learnOn; // the tab shown; none: back to the program on the free-space tab
        const char* then;
    } steps[] = {
        {"away, seen on opening the export tab", true, "export", "cleanup"},
        {"back, seen on opening the export tab", false, "export", "cleanup"},
        {"away, seen coming to the front", true, nullptr, "export"},
        {"back, seen coming to the front", false, nullptr, "export"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(step.away ? QDir().rename(root.chopped(1), aside)
                              : QDir().rename(aside, root.chopped(1)));
        if (step.learnOn)
            ASSERT_NO_FATAL_FAILURE(w.openTab(step.learnOn));
        else
            activation_.activate();
        for (const char* tab : {step.learnOn ? step.learnOn : "cleanup", step.then}) {
            if (model.tab() != navTabFromRaw(tab)) ASSERT_NO_FATAL_FAILURE(w.openTab(tab));
            if (QLatin1String(tab) == "export")
                ASSERT_TRUE(w.reach([&] { return exportTabTells(w, model, step.away); })) << tab;
            else
                ASSERT_TRUE(w.reach([&] { return freeTabTells(w, step.away); })) << tab;
        }
    }
    w.close();
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join('\n').toStdString();
}

TEST_F(ExportsFollow, TheCardsNameTheNewPlaceOfAFolderMovedThroughTheProgram) {
    Model model;
    model.setMode(AppMode::advanced);
    JourneyWindow w(model);
    ASSERT_TRUE(w.shown());
    QString root;
    ASSERT_NO_FATAL_FAILURE(free_steps::exportInbox(w, model, root));
    w.click(w.button(model.t("nav.done")));
    ASSERT_NO_FATAL_FAILURE(w.openTab("export"));
    const auto dest = [&] { return text(w.item("dest")); };
    ASSERT_TRUE(w.reach([&] { return dest() == model.prettyPath(root); })) << dest().toStdString();

    // The card's More, Move to another location…, a new folder chosen and the move confirmed.
    const QString elsewhere = testing_support::baseDir() + "/Elsewhere";
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    panel_.answer = elsewhere;
    alerts_.script = {{0, {}}};
    w.click(w.item("more"));
    ASSERT_TRUE(w.reach([&] { return w.item("moveItem") != nullptr; }));
    w.click(w.item("moveItem"));
    const QString moved = elsewhere + "/" + QFileInfo(root.chopped(1)).fileName() + "/";
    ASSERT_TRUE(w.reach([&] { return model.exports()->lastExport().root == moved; }))
        << model.errorText().value_or("").toStdString();
    ASSERT_TRUE(w.reach([&] { return dest() == model.prettyPath(moved); })) << dest().toStdString();

    // The pro mode's panel names the same place.
    model.setMode(AppMode::pro);
    ASSERT_TRUE(w.reach([&] { return w.item("location") != nullptr; }));
    EXPECT_EQ(text(wf::first(w.item("location"), "value")), model.prettyPath(moved));
    w.close();
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join('\n').toStdString();
}

} // namespace
