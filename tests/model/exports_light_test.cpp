/*
 * Runs the quick check of the last export, and the presence check of it and the earlier ones, on
 * real folders below the test's base folder, with a double that records which paths were asked
 * about. A test records an export, starts a check through exports() and then runs the event loop
 * until the answer shows, because a worker does the looking and its result comes back later. Until
 * then the state is unknown, which most waits here build on. The fixture's clock is moved by hand,
 * so the two-minute throttle and the recorded check time can be compared exactly.
 */
#include "foundation/State.h"
#include "platform/MountedVolumesDouble.h"
#include "platform/VolumesDouble.h"
#include "tests/model/StatusFixture.h"
#include "tests/support/EventWait.h"

using Kind = ExportState::Kind;

namespace {

class LightCheck : public StatusTest {
protected:
    // The date must not be empty, or there would be no last export to check. `count` is what the
    // files found are held against: 3 recorded and 2 still there gives partial(2, 3).
    void setLast(const QString& root, int count) {
        model_.exports()->setLastExport({"2026-03-10 10:00", count, "USB", root, true, {}});
    }
    // The light checks that looked at `root` so far: each begins by asking whether it exists.
    int looks(const QString& root) {
        // The workers have to finish first, or a check that was started but has not run yet would
        // be missing from the count. Their results may still be undelivered afterwards.
        EXPECT_TRUE(platform::waitForWorkers(std::chrono::seconds(10)));
        return int(volumes.asked().count(root));
    }
    // The last export, `name` with one message, checked once.
    QString checkedLast(const QString& name) {
        const QString root = exportFolder(name, 1, 1);
        setLast(root, 1);
        // Unforced is enough: the model has checked nothing yet, so its state is unknown and the
        // throttle does not hold the check back.
        model_.exports()->checkExportLight(false);
        EXPECT_TRUE(settled());
        return root;
    }
    // Gives results of checks the time to arrive, for checks whose result must not show.
    static void settle() { testing_support::runEventsFor(500); }
    // Returns at once when a known state is already shown, so it can only wait for a first answer.
    // To see one known state replace another, wait for the new kind itself.
    bool settled() {
        return waitFor([&] { return model_.exports()->exportState().kind != Kind::unknown; });
    }
    // Declared before the model, so the double is there when the model is built and is destroyed
    // after it.
    platform::VolumesDouble volumes;
    Model model_;
};

} // namespace

TEST_F(LightCheck, NoLastExportIsNoneWithoutAnyCheck) {
    // Forcing overrides the throttle, not the need for an export: the state is set before the call
    // returns, and no path is asked about.
    model_.exports()->checkExportLight(true);
    EXPECT_EQ(model_.exports()->exportState(), ExportState::of(Kind::none));
    EXPECT_TRUE(volumes.asked().isEmpty());
}

TEST_F(LightCheck, IgnoredExportIsNeverCheckedButOnlyOnExactRoot) {
    const QString root = exportFolder("Watched", 2, 2);
    setLast(root, 2);
    State::set("exportIgnoredRoot", root);
    model_.exports()->checkExportLight(true);
    EXPECT_EQ(model_.exports()->exportState(), ExportState::of(Kind::ignored));
    EXPECT_EQ(looks(root), 0);

    // Without its trailing slash the ignored path is a different string, so the export is checked
    // again. The state passes through unknown until the worker answers.
    State::set("exportIgnoredRoot", root.chopped(1));
    model_.exports()->checkExportLight(false);
    EXPECT_EQ(model_.exports()->exportState(), ExportState::of(Kind::unknown));
    ASSERT_TRUE(settled());
    EXPECT_EQ(model_.exports()->exportState(), ExportState::of(Kind::ok));
}

TEST_F(LightCheck, CompleteExportRecordsWhenItWasChecked) {
    const QString root = exportFolder("Complete", 3, 3);
    setLast(root, 3);
    model_.exports()->checkExportLight(false);
    ASSERT_TRUE(settled());
    EXPECT_EQ(model_.exports()->exportState(), ExportState::of(Kind::ok));
    EXPECT_EQ(model_.exports()->exportCheckedAt(), "2026-03-14 09:30");
    EXPECT_EQ(State::get("exportCheckedAt"), "2026-03-14 09:30");

    // An incomplete one leaves the record of the last good check alone.
    QFile::remove(root + "Work/Inbox/0.eml");
    // An hour later, a check that wrongly recorded its time would leave 10:30 instead of 09:30.
    clock.advanceSecs(3600);
    model_.exports()->checkExportLight(true);
    // The old state was ok, which settled() would accept at once, so the wait names the new kind.
    ASSERT_TRUE(waitFor([&] { return model_.exports()->exportState().kind == Kind::partial; }));
    EXPECT_EQ(model_.exports()->exportState(), ExportState::partial(2, 3, false));
    EXPECT_EQ(model_.exports()->exportCheckedAt(), "2026-03-14 09:30");
    EXPECT_EQ(State::get("exportCheckedAt"), "2026-03-14 09:30");
}

TEST_F(LightCheck, AFoundExportRemembersTheKindOfItsVolume) {
    // Each export folder here stands for the mount point of a network share.
    platform::MountedVolumesDouble mounted({testing_support::baseDir() + "/exports"});
    const QString share = exportFolder("Share", 2, 2);
    const QString short_ = exportFolder("Short", 1, 2);
    for (const QString& root : {share, short_}) {
        // Roots end with a slash but volumes are named without one, hence the chopped last
        // character.
        volumes.mount(root.chopped(1));
        mounted.setFacts(root.chopped(1), {false, false});
    }
    setLast(short_, 2);
    model_.exports()->checkExportLight(true);
    ASSERT_TRUE(waitFor([&] { return model_.exports()->exportState().kind == Kind::partial; }));
    EXPECT_EQ(State::get("destKind.vol:Short"), ""); // only a found export records

    setLast(share, 2);
    model_.exports()->checkExportLight(true);
    ASSERT_TRUE(waitFor([&] { return model_.exports()->exportState().kind == Kind::ok; }));
    EXPECT_EQ(State::get("destKind.vol:Share"), "network");
}

TEST_F(LightCheck, ThrottledForTwoMinutesUnlessForcedOrUnknown) {
    const QString root = checkedLast("Throttled");
    const int first = looks(root);
    EXPECT_EQ(first, 1);

    clock.advanceSecs(30);
    model_.exports()->checkExportLight(false);
    EXPECT_EQ(looks(root), first);
    EXPECT_EQ(model_.exports()->exportState(), ExportState::of(Kind::ok));

    model_.exports()->checkExportLight(true);
    EXPECT_EQ(looks(root), first + 1);
    ASSERT_TRUE(settled());

    clock.advanceSecs(30);
    // Only 30 seconds have passed since the forced check, so it is the unknown state that lets
    // this unforced one through.
    model_.exports()->setExportState(ExportState::of(Kind::unknown));
    model_.exports()->checkExportLight(false);
    EXPECT_EQ(looks(root), first + 2);
    ASSERT_TRUE(settled());

    // The check at 60 seconds started the two minutes afresh. Now, at 180, exactly 120 have
    // passed, and that already counts as expired.
    clock.advanceSecs(120);
    model_.exports()->checkExportLight(false);
    EXPECT_EQ(looks(root), first + 3);
    ASSERT_TRUE(settled());
}

TEST_F(LightCheck, ComingBackFollowsAFolderMovedByHandWithinTheThrottle) {
    const QString root = exportFolder("Moving", 2, 2);
    const QString aside = testing_support::baseDir() + "/exports/Aside";
    // Read from the attention list of health(), so a wait on it covers the way from the check to
    // the notice as well as the check itself.
    const auto missingShown = [&] {
        const QList<Attn> items = model_.health()->attention();
        return std::any_of(items.begin(), items.end(),
                           [](const Attn& a) { return a.id == "expMissing"; });
    };
    setLast(root, 2);
    model_.exports()->checkExportLight(false);
    ASSERT_TRUE(settled());
    const QString firstCheck = model_.exports()->exportCheckedAt();

    // Nothing moved: within the throttle the files are not counted again.
    clock.advanceSecs(60);
    model_.exports()->exportEnvChanged(false);
    ASSERT_TRUE(platform::waitForWorkers(std::chrono::seconds(10)));
    // Finished workers are not enough to rule out a recount: a result still has to travel through
    // the event loop, so it is given time to show up.
    settle();
    EXPECT_EQ(model_.exports()->exportState(), ExportState::of(Kind::ok));
    EXPECT_EQ(model_.exports()->exportCheckedAt(), firstCheck);

    // Moved away, then back, each followed at once.
    ASSERT_TRUE(QDir().rename(root.chopped(1), aside));
    model_.exports()->exportEnvChanged(false);
    ASSERT_TRUE(waitFor([&] { return missingShown(); }));
    EXPECT_EQ(model_.exports()->exportState(), ExportState::of(Kind::missing));

    clock.advanceSecs(60);
    ASSERT_TRUE(QDir().rename(aside, root.chopped(1)));
    model_.exports()->exportEnvChanged(false);
    ASSERT_TRUE(waitFor([&] { return !missingShown(); }));
    ASSERT_TRUE(settled());
    EXPECT_EQ(model_.exports()->exportState(), ExportState::of(Kind::ok));
    // Two steps of 60 seconds after 09:30. A folder that is found again gets a new full check,
    // which records its own time.
    EXPECT_EQ(model_.exports()->exportCheckedAt(), "2026-03-14 09:32");
}

TEST_F(LightCheck, PresenceChecksOfAFolderThatHangsDoNotPileUp) {
    const QString root = checkedLast("Hung");
    const int before = looks(root);

    // Back to the program again and again while its volume does not answer: one check waits,
    // and one more follows it once it answers.
    volumes.hangExactly(root);
    // The first call hangs and the other four merge into a single follow-up, so the count goes
    // from 1 to 3 and not to 6.
    for (int i = 0; i < 5; ++i)
        model_.exports()->exportEnvChanged(false);
    ASSERT_TRUE(waitFor([&] { return volumes.waiting() == 1; }));
    volumes.release();
    // looks() waits for the workers, so it may be used only after the release; before it, the
    // hanging worker would use up the ten seconds.
    ASSERT_TRUE(waitFor([&] { return looks(root) == before + 2; }));
    // Delivers answers still queued, which could start one more check, before the count is read
    // again.
    QCoreApplication::processEvents();
    EXPECT_EQ(looks(root), before + 2);
    EXPECT_EQ(model_.exports()->exportState(), ExportState::of(Kind::ok));
}

TEST_F(LightCheck, ResultsForAnotherExportOrDuringVerificationAreDropped) {
    const QString first = exportFolder("First", 1, 1);
    setLast(first, 1);
    model_.exports()->checkExportLight(true);
    // No events run between the two calls, so the answer for `first` cannot have been delivered
    // yet. Recording another export starts no check of its own, and the state has to stay unknown.
    setLast(exportFolder("Second", 0, 4), 4); // a new export before the first check answered
    settle();
    EXPECT_EQ(model_.exports()->exportState(), ExportState::of(Kind::unknown));

    setLast(first, 1);
    model_.exports()->checkExportLight(true);
    model_.exports()->setExportState(ExportState::of(Kind::checking)); // a full verification starts
    model_.exports()->checkExportLight(true);                          // and is never interrupted
    settle();
    EXPECT_EQ(model_.exports()->exportState(), ExportState::of(Kind::checking));
}

TEST_F(StatusTest, PresenceOfEarlierExportsAndAccountsOnDisk) {
    const QString last = exportFolder("Last", 1, 1);
    const QString earlier = exportFolder("Earlier", 1, 1);
    // Folders directly below the root are read as account names: Home joins Work, while the hidden
    // one must not appear in the list.
    QDir().mkpath(earlier + "Home");
    QDir().mkpath(earlier + ".hidden");
    const QString zip = testing_support::baseDir() + "/exports/Packed.zip";
    // Two bytes are enough, since an archive only has to exist to be ok. Its accounts are not
    // read, which is why three states but only two account lists are awaited below.
    testing_support::writeFile(zip, "PK");
    const QString gone = testing_support::baseDir() + "/exports/Gone/";
    Model model;
    model.exports()->setLastExport({"2026-03-10 10:00", 1, "USB", last, true, {}});
    model.exports()->setEarlierExports({{"2026-03-01 10:00", 1, "USB", earlier, true, {}},
                                        {"2026-02-01 10:00", 1, "USB", zip, true, {}},
                                        {"2026-01-01 10:00", 1, "USB", gone, true, {}}});
    model.exports()->checkPresence();
    ASSERT_TRUE(waitFor([&] {
        return model.exports()->earlierStates().size() == 3 &&
               model.exports()->exportAccCache().size() == 2;
    }));
    const Model::StateByRoot want{{earlier, ExportState::of(Kind::ok)},
                                  {zip, ExportState::of(Kind::ok)},
                                  {gone, ExportState::of(Kind::missing)}};
    EXPECT_EQ(model.exports()->earlierStates(), want);
    const Model::AccountsByRoot accounts{{last, {"Work"}}, {earlier, {"Home", "Work"}}};
    EXPECT_EQ(model.exports()->exportAccCache(), accounts);

    // Only a last export: no states, but its accounts are still read.
    model.exports()->setEarlierExports({});
    model.exports()->checkPresence();
    ASSERT_TRUE(waitFor([&] { return model.exports()->earlierStates().isEmpty(); }));
    // The outcome of the wait is left unchecked: if it times out, the comparison that follows
    // fails and prints what the cache really holds.
    waitFor([&] { return model.exports()->exportAccCache().size() == 1; });
    EXPECT_EQ(model.exports()->exportAccCache(), (Model::AccountsByRoot{{last, {"Work"}}}));
}
