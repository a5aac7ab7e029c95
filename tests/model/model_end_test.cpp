// The model's end: the work it started off the main thread (an engine run, a schedule being
// saved) has ended by the time the model is gone, so none of it reaches the platform, or the
// doubles standing in for it, after their owner destroyed them too.
#include "model/Model.h"
#include "platform/AccessibilityDouble.h"
#include "platform/HomeFolderDouble.h"
#include "platform/NotificationsDouble.h"
#include "platform/OffMain.h"
#include "platform/ServiceManager.h"
#include "tests/support/EnvOverride.h"
#include "tests/support/TestHome.h"

#include <QTest>

#include <atomic>
#include <functional>
#include <thread>

namespace {

// A service manager that takes a while over every request, as one on a busy machine does.
class SlowServiceManager final : public platform::ServiceManager {
public:
    SlowServiceManager() { platform::ServiceManagerSeam::set(this); }
    ~SlowServiceManager() override { platform::ServiceManagerSeam::set(nullptr); }

    platform::ServiceManagerAnswer launchctl(const QStringList&) override {
        ++asked;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ++answered;
        return {1, {}};
    }

    std::atomic<int> asked = 0;
    std::atomic<int> answered = 0;
};

struct Case {
    const char* what;
    std::function<void(Model&)> start;
    std::function<bool(const SlowServiceManager&)> underWay; // none: under way once started
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.what;
}

class ModelEnd : public HomeTest, public ::testing::WithParamInterface<Case> {
protected:
    // Whatever a failing model left running ends before the doubles go.
    void TearDown() override { EXPECT_TRUE(platform::waitForWorkers(std::chrono::seconds(60))); }

    platform::HomeFolderDouble home{testing_support::baseDir() + "/realhome"};
    SlowServiceManager services;
    platform::NotificationsDouble desktop;
    platform::AccessibilityDouble accessibility;
};

TEST_P(ModelEnd, NothingTheModelStartedStillRunsOnceItIsGone) {
    // Every engine would run for half a minute.
    const EnvOverride slow("DOVANE_FAULTS", std::string("*\tdelay\t30000"));
    {
        Model model;
        GetParam().start(model);
        if (GetParam().underWay)
            ASSERT_TRUE(QTest::qWaitFor([&] { return GetParam().underWay(services); }, 20000));
    }
    EXPECT_TRUE(platform::waitForWorkers(std::chrono::milliseconds(0)));
    EXPECT_EQ(services.answered, services.asked);
}

INSTANTIATE_TEST_SUITE_P(
    Work, ModelEnd,
    ::testing::Values(
        Case{"EngineRun", [](Model& model) { model.exportRun()->loadCategories(); }, {}},
        Case{"ScheduleSave", [](Model& model) { model.automation()->setScheduleLive(Sched::h1); },
             [](const SlowServiceManager& services) { return services.asked > 0; }}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

} // namespace
