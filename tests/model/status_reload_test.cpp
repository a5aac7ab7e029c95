/*
 * Checks that changes another process makes to the state, history and config files reach the
 * health flow at the next tick. The tests alter a file, tick, and compare what the model then
 * holds. The fixture's first refresh supplies the known state to compare with, and tick waits for
 * the reads it starts, so the checks after it see finished results. A tick during busy work has to
 * leave the change pending.
 */
#include "foundation/State.h"
#include "tests/model/StatusFixture.h"

#include <QSignalSpy>

namespace {

class StatusReload : public StatusTest {
protected:
    void SetUp() override {
        StatusTest::SetUp();
        EXPECT_TRUE(refresh(model_));
    }
    // What the 15-second tick and the application's activation run, with the reads it starts.
    void tick() {
        model_.health()->reloadIfChangedOnDisk();
        // With no read started the flag is already false, so a tick that finds nothing new also
        // ends here.
        EXPECT_TRUE(waitFor([&] { return !model_.health()->statusRefreshing(); }));
    }

    Model model_;
};

} // namespace

TEST_F(StatusReload, OutsideWritesAreReadAtTheNextTick) {
    // The headless run records its pass while the window is open.
    State::set("lastAuto", "2026-03-14 09:45");
    touch(Paths::state(), 5);
    tick();
    EXPECT_EQ(model_.health()->status().lastAuto, "2026-03-14 09:45");

    historyLine({"2026-03-14 09:46", "auto", "3", "0"});
    touch(Paths::history(), 10);
    tick();
    ASSERT_EQ(model_.health()->events().size(), 1);
    EXPECT_EQ(model_.health()->events()[0].type, "auto");

    QSignalSpy reads(model_.health(), &HealthFlow::eventsChanged);
    tick();
    EXPECT_EQ(reads.count(), 0); // nothing changed on disk: nothing is read

    // A vanished file is a change too: one read empties the list, and the absence is then
    // remembered, so the tick after it reads nothing.
    ASSERT_TRUE(QFile::remove(Paths::history()));
    tick();
    EXPECT_EQ(reads.count(), 1);
    EXPECT_TRUE(model_.health()->events().isEmpty());
    tick();
    EXPECT_EQ(reads.count(), 1);
}

TEST_F(StatusReload, NothingIsReadWhileWorkIsUnderWay) {
    struct Busy {
        const char* name;
        std::function<void(Model&, bool)> set;
    };
    const QList<Busy> cases{
        {"scanning", [](Model& m, bool on) { m.setStep(on ? Step::scanning : Step::home); }},
        {"applying", [](Model& m, bool on) { m.setStep(on ? Step::applying : Step::home); }},
        {"exporting", [](Model& m, bool on) { m.setStep(on ? Step::exporting : Step::home); }},
        {"working", [](Model& m, bool on) { m.setStep(on ? Step::working : Step::home); }},
        {"free space", [](Model& m, bool on) { m.cleanup()->setBusy(on); }},
        {"measuring", [](Model& m, bool on) { m.cleanup()->setSizeBusy(on); }},
        {"restore", [](Model& m, bool on) { m.setRestoring(on); }},
        {"label operation",
         [](Model& m, bool on) {
             m.automation()->setLabelBusy(on ? std::optional<QString>("rename") : std::nullopt);
         }},
    };
    int second = 0;
    for (const Busy& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a value of its own, 10:01 for the first and 10:08 for the last; a
        // repeated one would already be loaded and fail the check below.
        const QString value = QString("2026-03-14 10:%1").arg(++second, 2, 10, QChar('0'));
        c.set(model_, true);
        State::set("lastAuto", value);
        touch(Paths::state(), 20 + second);
        tick();
        EXPECT_NE(model_.health()->status().lastAuto, value);
        c.set(model_, false);
        // The busy tick must not mark the file as seen, or this one would find no change and miss
        // the value.
        tick();
        EXPECT_EQ(model_.health()->status().lastAuto, value);
    }
}

TEST_F(StatusReload, ConfigChangeIsPickedUp) {
    Paths::ensure();
    testing_support::writeFile(Paths::config(), "D\t1\tWork\tInbox\tWork\t1\t5\t\t1\n");
    touch(Paths::config(), 30);
    tick();
    EXPECT_EQ(model_.health()->status().categories, 1);
    EXPECT_EQ(model_.health()->status().pending, 1);
}
