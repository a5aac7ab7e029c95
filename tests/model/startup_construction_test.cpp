#include "foundation/History.h"
#include "foundation/Paths.h"
#include "model/Model.h"
#include "model/TimersDouble.h"
#include "platform/ActivationDouble.h"
#include "platform/MountWatchDouble.h"
#include "platform/RunningAppsDouble.h"
#include "tests/support/TestHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <chrono>
#include <filesystem>

namespace {

class StartupTest : public HomeTest {
protected:
    platform::RunningAppsDouble apps_;
    platform::MountWatchDouble mounts_;
    platform::ActivationDouble activation_;
    TimersDouble timers_;
};

TEST_F(StartupTest, StartUpPreparesTheFoldersAndInstallsTheWatchers) {
    ASSERT_FALSE(QFileInfo::exists(Paths::staging()));
    apps_.launch(platform::mailClientId);
    Model model;
    model.startUp();

    EXPECT_TRUE(QFileInfo(Paths::staging()).isDir());
    EXPECT_TRUE(model.outlookOpen());
    EXPECT_EQ(timers_.running(), 1) << "the 15-second reload";

    // An outside change of history.tsv is read on the next tick, and on activation.
    History::append("apply", "x");
    timers_.advance(14999);
    EXPECT_TRUE(model.events().isEmpty());
    timers_.advance(1);
    EXPECT_EQ(model.events().size(), 1);
    History::append("apply", "y");
    std::filesystem::last_write_time(Paths::history().toStdString(),
                                     std::filesystem::file_time_type::clock::now() +
                                         std::chrono::seconds(5));
    activation_.activate();
    EXPECT_EQ(model.events().size(), 2);
}

} // namespace
