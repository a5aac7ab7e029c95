// Phase and progress posted from a worker thread reach the screens on the main thread.
#include "model/Model.h"
#include "model/PhasePost.h"
#include "model/TimersDouble.h"
#include "platform/AccessibilityDouble.h"
#include "platform/NotificationsDouble.h"
#include "tests/support/TestHome.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <thread>

namespace {

// The doubles belong to the fixture, so they exist before a test builds its Model and outlive it.
class ExportPhase : public HomeTest {
protected:
    TimersDouble timers;
    platform::NotificationsDouble notifications;
    platform::AccessibilityDouble accessibility;
};

TEST_F(ExportPhase, PostedFromAWorkerAndAppliedOnTheMainThread) {
    Model model;
    model.setProgressLabel("old detail");
    // Created on the main thread and copied into the worker, so the worker holds a guarded pointer
    // and never owns the model.
    const QPointer<Model> self(&model);
    std::thread worker([self] {
        PhasePost::phase(self, "exp.ph.export", 0.25);
        PhasePost::phase(self, "no.such.key", std::nullopt);
        PhasePost::progress(self, 0.5);
    });
    worker.join();
    EXPECT_EQ(model.progressLabel(), "old detail"); // nothing changes off the main thread
    QCoreApplication::processEvents();
    // The posts apply in order: progress goes from 0.25 to none and then to 0.5. A key without a
    // translation is shown as it is.
    EXPECT_EQ(model.phaseText(), "no.such.key");
    EXPECT_EQ(model.progress(), 0.5);
    EXPECT_EQ(model.progressLabel(), "");

    // A phase without a progress value must clear the 0.5 left from before.
    PhasePost::phase(self, "exp.ph.export", std::nullopt);
    QCoreApplication::processEvents();
    EXPECT_EQ(model.phaseText(), model.t("exp.ph.export"));
    EXPECT_NE(model.phaseText(), "exp.ph.export");
    EXPECT_FALSE(model.progress().has_value());
}

TEST_F(ExportPhase, APostForAModelThatIsGoneIsDropped) {
    auto model = std::make_unique<Model>();
    const QPointer<Model> self(model.get());
    std::thread worker([self] {
        PhasePost::phase(self, "exp.ph.export", 0.25);
        PhasePost::progress(self, 0.5);
    });
    worker.join();
    // The model is destroyed while both posts are still waiting in the queue.
    model.reset();
    EXPECT_TRUE(self.isNull());
    QCoreApplication::processEvents(); // would touch freed memory if the guard were missing
}

} // namespace
