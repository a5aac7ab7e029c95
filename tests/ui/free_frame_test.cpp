// The free-space tab's frame and the about tab's permission row: the switcher's clicks, and
// when the permission can be withdrawn.
#include "model/Model.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestHome.h"
#include "ui/freespace/CleanupFrameState.h"
#include "ui/freespace/PermissionState.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// Checks the state behind the free-space tab's switcher and the permission row against a real
// model rather than through any window. The fixture binds a CleanupFrameState to a fresh model in
// SetUp, and tests drive it with choose() and read back the section and the two result lines. The
// permission test builds its own model and row, sets the controller's enabled and busy flags
// directly, and judges withdraw() by the lines it adds to the consent log on disk.
class FrameTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        model_ = std::make_unique<Model>();
        frame_.setModel(model_.get());
    }
    CleanupModel& c() { return *model_->cleanup(); }
    // Fills both lines through the controller, so a test can tell whether a click cleared them or
    // left them alone.
    void lines() {
        c().setError(QStringLiteral("It failed."));
        c().setMessage(QStringLiteral("It worked."));
    }

    std::unique_ptr<Model> model_;
    CleanupFrameState frame_;
};

TEST_F(FrameTest, TheSwitcherOffersFreeUpSizesAndTheArchive) {
    EXPECT_EQ(CleanupFrameState::items(), (QStringList{"free", "sizes", "archive"}));
    EXPECT_EQ(frame_.itemText("free"), "Free up");
    EXPECT_EQ(frame_.itemText("sizes"), "Sizes");
    EXPECT_EQ(frame_.itemText("archive"), "Archive ↗");
    EXPECT_EQ(frame_.section(), "free");
}

TEST_F(FrameTest, ASectionClickClearsTheLinesAlsoWhenItIsTheCurrentOne) {
    // Starts with "free", the section already current, and repeats "sizes", so a click on the
    // current item is covered at both ends.
    for (const QString& item : {QStringLiteral("free"), QStringLiteral("sizes"),
                                QStringLiteral("sizes"), QStringLiteral("free")}) {
        lines();
        frame_.choose(item);
        EXPECT_EQ(frame_.section(), item);
        EXPECT_EQ(frame_.error(), "");
        EXPECT_EQ(frame_.message(), "");
    }
}

TEST_F(FrameTest, TheArchiveItemKeepsTheSectionAndTheLines) {
    frame_.choose("sizes");
    lines();
    frame_.choose("archive");
    EXPECT_EQ(frame_.section(), "sizes");
    EXPECT_EQ(frame_.error(), "It failed.");
    EXPECT_EQ(frame_.message(), "It worked.");
    // Unknown items are ignored: the section stays "sizes".
    frame_.choose("bin");
    frame_.choose("nonsense");
    EXPECT_EQ(frame_.section(), "sizes");
}

// Counts newline characters, one for each finished log line; a log that cannot be opened, such as
// one not yet written, counts as 0.
int permissionLines() {
    QFile file(CleanupModel::consentLog());
    return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
}

TEST(PermissionRow, WithdrawingNeedsThePermissionAndNoJob) {
    testing_support::clearBase();
    Model model;
    PermissionState row;
    row.setModel(&model);
    struct Case {
        bool enabled, busy, allowed, canWithdraw;
    };
    // The third case really withdraws and leaves deleting off, so each round sets both flags
    // again. The fourth keeps the permission because a job is busy.
    for (const Case& k : {Case{false, false, false, false}, Case{false, true, false, false},
                          Case{true, false, true, true}, Case{true, true, true, false}}) {
        model.cleanup()->setEnabled(k.enabled);
        model.cleanup()->setBusy(k.busy);
        EXPECT_EQ(row.allowed(), k.allowed);
        EXPECT_EQ(row.canWithdraw(), k.canWithdraw);
        // The log grows across the cases, so each round compares with its own starting count.
        const int before = permissionLines();
        row.withdraw();
        EXPECT_EQ(permissionLines(), before + (k.canWithdraw ? 1 : 0));
        EXPECT_EQ(model.cleanup()->enabled(), k.enabled && !k.canWithdraw);
    }
}

} // namespace
