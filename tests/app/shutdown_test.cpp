/*
 * Checks the order of events when the program quits with work under way: engines are cancelled,
 * workers are waited for up to a limit, and the clean end line is logged last. The first test
 * gives work that ends once cancelled, the second a worker that shutDown cannot end, so both ways
 * out of the wait are seen in the log.
 */
#include "app/AppDelegate.h"
#include "app/Globals.h"
#include "engine/Engine.h"
#include "foundation/Paths.h"
#include "model/Model.h"
#include "platform/OffMain.h"
#include "tests/support/EnvOverride.h"
#include "tests/support/TestHome.h"

#include <QFile>
#include <QTest>

#include <atomic>
#include <semaphore>

namespace {

QString appLog() {
    return QString::fromUtf8(testing_support::readFile(Paths::appLog()));
}

// Quitting with engines and workers under way, on a model as the program makes it.
class Shutdown : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        gModel = &model;
    }
    // The model is a member destroyed after this, so the global pointer must not outlive it.
    void TearDown() override { gModel = nullptr; }

    Model model;
};

TEST_F(Shutdown, CancelsTheEnginesAndWaitsForTheirWorkersBeforeTheEndLine) {
    // Every engine would run for a minute.
    const EnvOverride slow("DOVANE_FAULTS", std::string("*\tdelay\t60000"));
    std::atomic<bool> blockingEnded = false;
    platform::offMain(
        nullptr, [] { return Engine::runSync({QStringLiteral("categories")}); },
        [&](const QString&) { blockingEnded = true; });
    model.exportRun()->loadCategories(); // the model's own engine run
    // Quitting before an engine has started would leave nothing to cancel.
    ASSERT_TRUE(QTest::qWaitFor([] { return Engine::syncRunning(); }, 10000));

    // The limit is half the engines' 60 seconds, so waiting alone could not succeed.
    AppDelegate::shutDown(std::chrono::milliseconds(30000));

    EXPECT_FALSE(Engine::syncRunning());
    EXPECT_TRUE(platform::waitForWorkers(std::chrono::milliseconds(0)))
        << "every worker ended before the end line";
    const QString log = appLog();
    EXPECT_TRUE(log.trimmed().endsWith(QStringLiteral("închidere curată"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("lucrări încă în curs")));
    QTest::qWait(20); // the posted answers run while their receivers live
}

TEST_F(Shutdown, AWorkerThatDoesNotEndHoldsTheQuitOnlyForItsLimit) {
    std::binary_semaphore release(0);
    platform::offMain(
        nullptr, [&] { release.acquire(); }, [] {});

    AppDelegate::shutDown(std::chrono::milliseconds(50));

    const QString log = appLog();
    EXPECT_TRUE(log.contains(QStringLiteral("închidere: lucrări încă în curs")));
    EXPECT_TRUE(log.trimmed().endsWith(QStringLiteral("închidere curată")));
    // The worker uses the semaphore on this stack frame, so it must be let go and waited for
    // before the test returns.
    release.release();
    EXPECT_TRUE(platform::waitForWorkers(std::chrono::milliseconds(10000)));
    QTest::qWait(20);
}

} // namespace
