/*
 * Checks how the export page judges free space: spaceNote() gives a text with a level, and
 * spaceBlocks() says whether the export may start. A test mounts volumes with chosen free space,
 * builds a Model, opens the destination step, picks a folder through the panel double and sets an
 * estimate; the note then follows from these together with the zip choice. The destination's
 * volume answers later, through the event loop, so tests wait for it before they read a note.
 * Other tests feed the engine's estimate answer in as text and check which step it leads to.
 */
#include "foundation/Paths.h"
#include "model/Model.h"
#include "model/TimersDouble.h"
#include "platform/HomeFolderDouble.h"
#include "platform/OpenPanelDouble.h"
#include "platform/VolumeFactsDouble.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QTest>

using testing_support::baseDir;

namespace {

constexpr qint64 GB = 1'000'000'000;
constexpr qint64 MB = 1'000'000;
constexpr qint64 KB = 1'000;

// The staging folder lies on the base folder's volume; "other" is a second volume.
class SpaceNoteTest : public HomeTest {
protected:
    QString other() const { return baseDir() + "/other"; }
    QString local() const { return baseDir() + "/local"; }
    // The volumes are asked about the folders that exist.
    void SetUp() override {
        HomeTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(other()) && QDir().mkpath(local()));
    }

    // Chooses a folder of its own as the destination and waits for its volume's facts.
    void choose(Model& model, const QString& folder) {
        // The panel double must hold its answer before chooseCustomDest() opens the panel.
        panel_.answer = folder;
        model.exportRun()->chooseCustomDest();
        // ASSERT_TRUE needs a void function and leaves only this helper when the wait runs out;
        // the calling test goes on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.exportRun()->destSpaceKnown(); }));
    }
    // Takes the lower bound, the likely size and whether the bound can be relied on. The third
    // value is fixed at 12, and none of the expected notes shows it.
    static ExportEstimate estimate(qint64 lo, qint64 est, bool sure) { return {lo, est, 12, sure}; }

    // The doubles are fixture members, so they exist before a test builds its Model and outlive
    // it.
    FakeClock clock;
    TimersDouble timers;
    platform::HomeFolderDouble home_{baseDir() + "/home"};
    platform::VolumeFactsDouble space_;
    platform::OpenPanelDouble panel_;
};

} // namespace

// The order tested is: a block on this computer, a block at the destination, a warning, then plain
// information. A block needs a sure estimate whose lower bound exceeds the usable space; if only
// the likely size exceeds it, or the estimate is not sure, the note is a warning.
TEST_F(SpaceNoteTest, PrecedenceOfTheNote) {
    using L = SpaceLevel;
    // `what` names the row in a failure message. An empty `free` or `destFree` stands for a volume
    // whose free space cannot be read.
    struct Case {
        const char* what;
        std::optional<qint64> free, destFree;
        ExportEstimate e;
        bool zip, sameVolume;
        L level;
        QString text;
    };
    // Usable space is what is free less a reserve: 2 GB here, 256 MB at the destination. In the
    // second row 2.5 GB leaves 500 MB, between 100 and 600 MB, so this computer would only warn;
    // the destination's 300 MB leaves 44 MB, below the bound of 100 MB, and blocks. A .zip makes
    // the local need two shares of 600 MB, 1.2 GB. With the destination on the same volume its
    // copy is a third share, 1.8 GB, and the note leaves out the destination's free space.
    const Case cases[] = {
        {"local block wins over the destination", 1'900 * MB, 300 * MB, estimate(1, 600 * MB, true),
         false, false, L::block,
         "The export would need about 600 MB on this computer (the temporary copy is always made "
         "here), but only 1.9 GB is free, and 2 GB must stay free for Outlook and the system. "
         "Choose "
         "fewer folders or a single year, or free up space. (error code: DV-307)"},
        {"destination block over a local warning", 2'500 * MB, 300 * MB,
         estimate(100 * MB, 600 * MB, true), false, false, L::block,
         "The chosen destination has 300 MB free, and the export needs about 600 MB while 256 MB "
         "stays free there. Choose another destination or export in smaller parts. (error code: "
         "DV-308)"},
        // More free than needed, but not with the reserve kept: the note says what it keeps.
        {"destination block by the reserve", 100 * GB, 3'600 * KB,
         estimate(2'800 * KB, 2'800 * KB, true), false, false, L::block,
         "The chosen destination has 3.6 MB free, and the export needs about 2.8 MB while 256 MB "
         "stays free there. Choose another destination or export in smaller parts. (error code: "
         "DV-308)"},
        {"destination warning, not sure", 100 * GB, 300 * MB, estimate(100 * MB, 600 * MB, false),
         false, false, L::warn,
         "Free space (300 MB) is close to what the export may need (about 600 MB, an estimate). "
         "If it drops below 2 GB the export stops by itself and nothing is harmed."},
        {"local warning", 2'500 * MB, 100 * GB, estimate(400 * MB, 600 * MB, true), false, false,
         L::warn,
         "Free space (2.5 GB) is close to what the export may need (about 600 MB, an estimate). "
         "If it drops below 2 GB the export stops by itself and nothing is harmed."},
        {"information with the destination's space", 100 * GB, 50 * GB, estimate(1, 600 * MB, true),
         false, false, L::info,
         "Space needed: about 600 MB · free on this computer: 100 GB Free on the destination: 50 "
         "GB."},
        {"a .zip doubles the local need", 100 * GB, 50 * GB, estimate(1, 600 * MB, true), true,
         false, L::info,
         "Space needed on this computer while exporting: about 1.2 GB (temporary copy and .zip; "
         "the "
         "temporary copy is deleted after the check) · free on this computer: 100 GB. The "
         "destination receives about 600 MB. Free on the destination: 50 GB."},
        {"the staging volume as destination: three shares, no destination check", 100 * GB,
         std::nullopt, estimate(1, 600 * MB, true), true, true, L::info,
         "Space needed on this computer while exporting: about 1.8 GB (temporary copy and .zip; "
         "the "
         "temporary copy is deleted after the check) · free on this computer: 100 GB. The "
         "destination receives about 600 MB."},
        {"free space unknown passes", std::nullopt, std::nullopt, estimate(GB, 2 * GB, true), false,
         false, L::info, "Space needed: about 2 GB · free on this computer: —"},
    };
    for (const Case& c : cases) {
        // Both volumes are mounted again for each row, before the model exists, so no row sees the
        // space of the one before.
        space_.mount(baseDir(), {c.free});
        space_.mount(other(), {c.destFree});
        Model model;
        model.exportRun()->goExportWhere();
        // local() has no mount of its own and so counts as part of the base folder's volume, where
        // the staging folder lies too.
        choose(model, c.sameVolume ? local() : other());
        model.exportRun()->setExportEstimate(c.e);
        model.exportRun()->setUseZip(c.zip);
        const auto note = model.exportRun()->spaceNote();
        // Stops here when there is no note, because the next lines dereference it.
        ASSERT_TRUE(note.has_value()) << c.what;
        EXPECT_EQ(note->level, c.level) << c.what;
        EXPECT_EQ(note->text, c.text) << c.what;
        EXPECT_EQ(model.exportRun()->spaceBlocks(), c.level == L::block) << c.what;
    }
}

TEST_F(SpaceNoteTest, NoDestinationNoNoteAndNoEstimateSaysSo) {
    space_.mount(baseDir(), {100 * GB});
    Model model;
    model.exportRun()->goExportWhere();
    // An absent note does not tell whether the export may start. With no destination chosen
    // nothing blocks; while a chosen destination is still being asked, the note is absent too, but
    // spaceBlocks() is true.
    EXPECT_EQ(model.exportRun()->spaceNote(), std::nullopt);
    EXPECT_FALSE(model.exportRun()->spaceBlocks());
    choose(model, other());
    EXPECT_EQ(model.exportRun()->spaceNote(),
              (SpaceNote{"I have no estimate of the export size. Free space is watched during the "
                         "export: if it drops below 2 GB, the export stops by itself.",
                         SpaceLevel::info}));
}

TEST_F(SpaceNoteTest, TickingTheZipAloneCanBlock) {
    space_.mount(baseDir(), {3 * GB});
    space_.mount(other(), {100 * GB});
    Model model;
    model.exportRun()->goExportWhere();
    choose(model, other());
    model.exportRun()->setExportEstimate(estimate(600 * MB, 700 * MB, true));
    // 1 GB usable: one copy fits with its margin, a copy and its .zip exceed the sure lower bound.
    EXPECT_EQ(model.exportRun()->spaceNote()->level, SpaceLevel::info);
    // Two shares of the 600 MB lower bound make 1.2 GB, more than the 1 GB usable, so the level
    // goes from information straight to a block. The estimate is not set again: the note is worked
    // out anew from the zip choice.
    model.exportRun()->setUseZip(true);
    EXPECT_EQ(model.exportRun()->spaceNote()->level, SpaceLevel::block);
}

// A good answer is "OK", the lower bound, the likely size, a third number and the sure flag,
// parted by tabs. Space around the answer is trimmed and further fields are ignored. The flag is
// true for "1", while "yes" gives false. Too few fields, a word or a negative value as a number, a
// third number too large for 32 bits, or a lower-case "ok" give no estimate at all.
TEST_F(SpaceNoteTest, TheEstimateAnswer) {
    space_.mount(baseDir(), {100 * GB});
    struct Case {
        QString answer;
        std::optional<ExportEstimate> estimate;
    };
    const Case cases[] = {
        {"OK\t400\t600\t12\t1\n", ExportEstimate{400, 600, 12, true}},
        {" OK\t400\t600\t12\t1 \r\n", ExportEstimate{400, 600, 12, true}},
        {"OK\t400\t600\t12\tyes\n", ExportEstimate{400, 600, 12, false}},
        {"OK\t400\t600\t12\t1\textra\n", ExportEstimate{400, 600, 12, true}},
        {"OK\t400\t600\t12\n", std::nullopt},
        {"OK\tx\t600\t12\t1\n", std::nullopt},
        {"OK\t-4\t600\t12\t1\n", std::nullopt},
        {"OK\t400\t600\t99999999999\t1\n", std::nullopt},
        {"ok\t400\t600\t12\t1\n", std::nullopt},
        {"ERR\tbusy\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        Model model;
        model.setStep(Step::working);
        // Puts the model in the state of a running estimate, so that the checks below show the
        // answer ending it.
        model.exportRun()->setEstimating(true);
        model.exportRun()->estimateAnswered(c.answer);
        EXPECT_EQ(model.exportRun()->exportEstimate(), c.estimate) << c.answer.toStdString();
        EXPECT_FALSE(model.exportRun()->estimating());
        // An unreadable answer is no error for the user: the destination step opens all the same,
        // without an estimate.
        EXPECT_EQ(model.step(), Step::exportWhere) << c.answer.toStdString();
        EXPECT_EQ(model.errorText(), std::nullopt);
    }
}

TEST_F(SpaceNoteTest, TheTemporaryCopyAloneMustFit) {
    Model model;
    model.setStep(Step::working);
    // No destination is chosen in this test, so the answer is judged by the temporary copy alone.
    // 1.9 GB is already below the 2 GB reserve, so not even the lower bound of 1 byte fits.
    space_.mount(baseDir(), {1'900 * MB});
    model.exportRun()->estimateAnswered("OK\t1\t600000000\t12\t0\n"); // not sure: only tight
    EXPECT_EQ(model.step(), Step::exportWhere);

    model.setStep(Step::working);
    // The same numbers, now sure, send the user back to the choice of folders with an error
    // instead of on to the destination.
    model.exportRun()->estimateAnswered("OK\t1\t600000000\t12\t1\n");
    EXPECT_EQ(model.step(), Step::exportPick);
    EXPECT_EQ(
        model.errorText(),
        "The export would need about 600 MB on this computer (the temporary copy is always made "
        "here), but only 1.9 GB is free, and 2 GB must stay free for Outlook and the system. "
        "Choose fewer folders or a single year, or free up space. (error code: DV-307)");
    // The error's code must also reach the codes file, not just the text on screen.
    EXPECT_TRUE(testing_support::readFile(Paths::codes()).contains("DV-307"));

    // Free space that cannot be read opens the destination step without a check.
    space_.mount(baseDir(), {std::nullopt});
    // The same model now passes an answer it has just refused, so free space is read when the
    // answer comes and not kept from before.
    model.setStep(Step::working);
    model.exportRun()->estimateAnswered("OK\t1\t600000000\t12\t1\n");
    EXPECT_EQ(model.step(), Step::exportWhere);

    model.setStep(Step::working);
    // Unlike an unreadable answer, a cancelled one goes back to the choice of folders.
    model.exportRun()->estimateAnswered("CANCELLED");
    EXPECT_EQ(model.step(), Step::exportPick);
}

TEST_F(SpaceNoteTest, ByLabelOrNothingSelectedNeedsNoEstimate) {
    Model model;
    // A leftover estimate and error are planted first, so that finding neither afterwards proves
    // checkExportSpace() drops both.
    model.exportRun()->setExportEstimate(ExportEstimate{1, 2, 3, true});
    model.setErrorText(QString("old"));
    model.exportRun()->checkExportSpace();
    EXPECT_EQ(model.step(), Step::exportWhere);
    EXPECT_EQ(model.exportRun()->exportEstimate(), std::nullopt);
    EXPECT_EQ(model.errorText(), std::nullopt);
    EXPECT_FALSE(model.exportRun()->estimating());

    ExportItem item;
    item.id = "XF7";
    item.fid = "7";
    item.selected = true;
    model.exportRun()->setExportItems({item});
    // Mode 1 skips the estimate even though an item is selected.
    model.exportRun()->setExportMode(1);
    // Moves away from the destination step, which the first half reached, so that the check below
    // proves a new move.
    model.setStep(Step::home);
    model.exportRun()->checkExportSpace();
    EXPECT_EQ(model.step(), Step::exportWhere);
    EXPECT_FALSE(model.exportRun()->estimating());
}

// The destination's volume is asked off the main thread, once per choice or visit: a share that
// stopped answering holds no window. Until its answer the note is not known and nothing starts.
TEST_F(SpaceNoteTest, TheDestinationIsAskedOffTheMainThreadAndBlocksUntilKnown) {
    space_.mount(baseDir(), {100 * GB});
    space_.mount(other(), {50 * GB});
    Model model;
    model.exportRun()->goExportWhere();
    model.exportRun()->setExportEstimate(estimate(1, 600 * MB, true));
    panel_.answer = other();
    model.exportRun()->chooseCustomDest();
    // No event loop has run since the choice, so these two checks see the state before the
    // volume's answer.
    EXPECT_EQ(model.exportRun()->spaceNote(), std::nullopt);
    EXPECT_TRUE(model.exportRun()->spaceBlocks());

    ASSERT_TRUE(QTest::qWaitFor([&] { return model.exportRun()->destSpaceKnown(); }));
    // The count is taken once the answer is in. The five notes read below must not raise it, so a
    // note works from the kept answer.
    const qsizetype asked = space_.asked().count(other());
    EXPECT_GE(asked, 1);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(model.exportRun()->spaceNote()->level, SpaceLevel::info);
    EXPECT_FALSE(model.exportRun()->spaceBlocks());
    EXPECT_EQ(space_.asked().count(other()), asked);

    // A new visit reads the volume again: its free space may have changed.
    space_.mount(other(), {300 * MB});
    model.exportRun()->goExportWhere();
    // The note is tested for presence first, as it may be absent until the new answer comes. 300
    // MB less the reserve of 256 MB leaves 44 MB: enough for the lower bound of 1 byte, too little
    // for 600 MB, hence a warning.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto note = model.exportRun()->spaceNote();
        return note && note->level == SpaceLevel::warn;
    }));
    EXPECT_TRUE(model.exportRun()->spaceNote()->text.startsWith("Free space (300 MB)"));
}
