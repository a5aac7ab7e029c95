// The restore screen while a restore runs: the percentage it writes is that of the messages its
// label counts, from the first report on, while the bar catches up.
#include "freespace/RestoreRun.h"
#include "tests/support/QtPrinters.h"
#include "tests/ui/ScreenScene.h"

#include <gtest/gtest.h>

namespace {

class RestoreScreenTest : public ScreenScene {
protected:
    void TearDown() override {
        run.setProgress(std::nullopt);
        run.setPhase(RestoreRun::Phase::idle);
        ScreenScene::TearDown();
    }

    RestoreRun& run = RestoreRun::shared();
};

TEST_F(RestoreScreenTest, ThePercentageIsThatOfTheCountedMessages) {
    run.setPhase(RestoreRun::Phase::running);
    ASSERT_NO_FATAL_FAILURE(show("import QtQuick\nimport Dovane.Ui\nRestoreScreen {}", 900, 720));
    for (const auto& [done, total, percent] :
         {std::tuple{164, 268, "61%"}, {267, 268, "99%"}, {268, 268, "100%"}, {0, 0, "0%"}}) {
        SCOPED_TRACE(percent);
        Cleanup::RestoreProgress progress;
        progress.done = done;
        progress.total = total;
        run.setProgress(progress);
        settle();
        QQuickItem* bar = find("restoreBar");
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(find("percent", bar)->property("text").toString(), percent);
        EXPECT_TRUE(find("label", bar)
                        ->property("text")
                        .toString()
                        .contains(QString("%1 of %2 messages").arg(done).arg(total)));
    }
}

} // namespace
