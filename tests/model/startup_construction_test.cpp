/*
 * Follows Model::startUp() from its return to the moment startedUp() turns true. The call itself
 * prepares the folders and comes back quickly; the engine reap runs off the main thread, and the
 * status, the history and the reload timer come after it. The tests therefore lay out files, locks
 * and history first, call startUp(), and run the event loop until startedUp() before they look at
 * the results. Doubles stand in for running apps, mounts, activation, timers and, in one test, the
 * process table.
 */
#include "engine/CleanExchange.h"
#include "foundation/History.h"
#include "foundation/Paths.h"
#include "model/Model.h"
#include "model/TimersDouble.h"
#include "platform/ActivationDouble.h"
#include "platform/MountWatchDouble.h"
#include "platform/ProcessTable.h"
#include "platform/RunningAppsDouble.h"
#include "tests/support/EnvOverride.h"
#include "tests/support/TestHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>

namespace {

// A process table whose ps hangs until the test lets it answer (nothing), as a stuck ps would.
class HeldProcessTable final : public platform::ProcessTable {
public:
    HeldProcessTable() { platform::ProcessTableSeam::set(this); }
    // Releases before it uninstalls itself, so that a thread still waiting in ps() is woken.
    ~HeldProcessTable() override {
        release();
        platform::ProcessTableSeam::set(nullptr);
    }
    // Sets asked_ before it waits, so the test can tell that the call has begun. The wait gives up
    // the mutex, which lets asked() and release() in from the test's thread. A call made after
    // release() returns at once.
    std::optional<QByteArray> ps(const QStringList&) override {
        std::unique_lock lock(mutex_);
        asked_ = true;
        open_.wait(lock, [this] { return released_; });
        return std::nullopt;
    }
    bool asked() {
        std::lock_guard lock(mutex_);
        return asked_;
    }
    // Can be called more than once: the test calls it, and the destructor calls it again.
    void release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        open_.notify_all();
    }

private:
    // Guards both flags, which the thread inside ps() and the test's thread share.
    std::mutex mutex_;
    std::condition_variable open_;
    bool asked_ = false;
    bool released_ = false;
};

class StartupTest : public HomeTest {
protected:
    // Runs the event loop until `done` holds, for at most 30 seconds.
    static bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 30000); }

    platform::RunningAppsDouble apps_;
    platform::MountWatchDouble mounts_;
    platform::ActivationDouble activation_;
    TimersDouble timers_;
};

TEST_F(StartupTest, StartUpPreparesTheFoldersAndInstallsTheWatchers) {
    ASSERT_FALSE(QFileInfo::exists(Paths::staging()));
    // The mail client must be running before startUp() for the first status to find it open.
    apps_.launch(platform::mailClientId);
    Model model;
    model.startUp();
    ASSERT_TRUE(waitFor([&] { return model.startedUp(); }));

    EXPECT_TRUE(QFileInfo(Paths::staging()).isDir());
    EXPECT_TRUE(model.health()->outlookOpen());
    EXPECT_EQ(timers_.running(), 1) << "the 15-second reload";

    // An outside change of history.tsv is read on the next tick, and on activation.
    History::append("apply", "x");
    // One millisecond short of 15 seconds nothing is read; the next one completes the interval.
    // The read then ends on the event loop, hence the wait.
    timers_.advance(14999);
    EXPECT_TRUE(model.health()->events().isEmpty());
    timers_.advance(1);
    EXPECT_TRUE(waitFor([&] { return model.health()->events().size() == 1; }));
    History::append("apply", "y");
    // Puts the file's time five seconds ahead, so the second change differs from the first by its
    // time even when both appends come close together.
    std::filesystem::last_write_time(Paths::history().toStdString(),
                                     std::filesystem::file_time_type::clock::now() +
                                         std::chrono::seconds(5));
    activation_.activate();
    EXPECT_TRUE(waitFor([&] { return model.health()->events().size() == 2; }));
}

TEST_F(StartupTest, TheWindowComesFirstAndStartUpGoesOnOnceTheEngineReapEnds) {
    // A lock naming a live engine whose parent's start time does not match: the reap asks ps.
    const QByteArray me = QByteArray::number(QCoreApplication::applicationPid());
    // The test's own process id serves as engine and parent, so both are sure to be alive while
    // the recorded start time is wrong.
    testing_support::writeFile(Paths::runLock(),
                               me + "\tscan\t" + me + "\tMon Jan  5 10:00:00 2015\n");
    History::append("apply", "x");
    // Declared before the model, so it is destroyed after it and stays installed for the model's
    // whole life.
    HeldProcessTable ps;
    Model model;
    QElapsedTimer took;
    took.start();
    model.startUp();
    EXPECT_LT(took.elapsed(), 1000) << "startUp returns while ps hangs";
    EXPECT_TRUE(QFileInfo(Paths::staging()).isDir());
    ASSERT_TRUE(waitFor([&] { return ps.asked(); }));
    // Gives the event loop time to deliver a start-up that finished too early, which the next
    // checks would then catch.
    QTest::qWait(50);
    EXPECT_FALSE(model.startedUp());
    EXPECT_TRUE(model.health()->events().isEmpty()) << "the status comes after the reap";
    EXPECT_EQ(timers_.running(), 0);

    // ps now answers with nothing, so the lock's owner stays unconfirmed and the lock must remain.
    ps.release();
    ASSERT_TRUE(waitFor([&] { return model.startedUp(); }));
    EXPECT_EQ(model.health()->events().size(), 1);
    EXPECT_EQ(timers_.running(), 1);
    EXPECT_TRUE(QFileInfo::exists(Paths::runLock())) << "not our engine: left alone";
}

} // namespace

TEST_F(StartupTest, StartUpRemovesWhatInterruptedWritesOfTheRequestFilesLeft) {
    Paths::ensure();
    // A leftover is the name of one of the four request files followed by ".tmp-" and an ending of
    // varying length.
    const QStringList left{Paths::spec() + ".tmp-3kx9", Paths::yearsSpec() + ".tmp-a1",
                           Paths::simulate() + ".tmp-zz", Paths::removeSpec() + ".tmp-0"};
    // These come close to the pattern but must stay: a request file itself, the leftovers of two
    // files that hold no request, and a name ending in ".tmp" without the dash.
    const QStringList kept{Paths::spec(), Paths::config() + ".tmp-7",
                           Paths::support() + "notes.tmp-1", Paths::spec() + ".tmp"};
    for (const QString& path : left + kept)
        testing_support::writeFile(path, "x");
    Model model;
    model.startUp();
    ASSERT_TRUE(waitFor([&] { return model.startedUp(); }));
    for (const QString& path : left)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    for (const QString& path : kept)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
}

TEST_F(StartupTest, StartUpSweepsTheEngineRequestsOfKilledRuns) {
    const QString temp = testing_support::baseDir() + "/tmp";
    ASSERT_TRUE(QDir().mkpath(temp));
    // Must come before the folders are made, so that they and the sweep use the test's own
    // temporary folder.
    const EnvOverride env("TMPDIR", QFile::encodeName(temp).toStdString());
    const QString left = CleanExchange::makePrivateFolder(CleanExchange::kCleanPrefix);
    const QString fresh = CleanExchange::makePrivateFolder(CleanExchange::kCleanPrefix);
    // Written before the folder's time is set back, because a new file inside would make the
    // folder look fresh again.
    testing_support::writeFile(left + "spec.tsv", "4711\n");
    // One minute past the age limit. Both folders have the same prefix, so age is what separates
    // them.
    const auto longAgo = std::filesystem::file_time_type::clock::now() -
                         std::chrono::seconds(CleanExchange::kLeftoverAgeSeconds + 60);
    std::filesystem::last_write_time(left.toStdString(), longAgo);
    Model model;
    model.startUp();
    ASSERT_TRUE(waitFor([&] { return model.startedUp(); }));
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_TRUE(QFileInfo::exists(fresh)) << "a run may be about to use it";
}

TEST_F(StartupTest, TheFirstCheckLooksAtTheLastExportTheHistoryNames) {
    const QString root = testing_support::baseDir() + "/e/Export/";
    for (const char* name : {"Work/1.eml", "Work/2.eml"})
        testing_support::writeFile(root + name, "x");
    // No last export is recorded in the state here, so the model has to take this one from the
    // history.
    ASSERT_TRUE(History::append("export", "2", "Documents", root));
    Model model;
    model.startUp();
    ASSERT_TRUE(waitFor([&] { return model.startedUp(); }));
    EXPECT_EQ(model.exports()->lastExport().root, root);
    // No manifest there: the check finds the two messages of a partial export.
    EXPECT_TRUE(waitFor(
        [&] { return model.exports()->exportState() == ExportState::partial(2, 2, true); }));
}
