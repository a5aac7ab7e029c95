#pragma once
// The main window and the review window over the demo export, driven as a user would: the
// review is prepared as the action bar's Choose prepares it, then the window shows; clicks land
// on what the user sees. Confirmations go through the alert double.
#include "platform/AlertsDouble.h"
#include "platform/KeepAwakeDouble.h"
#include "platform/OffMain.h"
#include "tests/review/DemoReview.h"
#include "tests/support/EventWait.h"
#include "tests/ui/WindowFinder.h"
#include "ui/MainWindow.h"
#include "ui/freespace/FreeReviewWindow.h"
#include "ui/freespace/ReviewFilters.h"
#include "ui/freespace/ReviewSession.h"
#include "ui/root/QuitGuard.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>

class ReviewJourney : public DemoReview {
protected:
    void SetUp() override {
        DemoReview::SetUp();
        model = std::make_unique<Model>();
        ASSERT_TRUE(Ui::loadMainWindow(engine, *model, 720));
        main = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
        ASSERT_TRUE(main && QTest::qWaitForWindowExposed(main));
        guard = std::make_unique<QuitGuard>(*main, *model, [] {});
        review = std::make_unique<FreeReviewWindow>(engine, *model);
    }
    void TearDown() override {
        review.reset();
        guard.reset();
        QCoreApplication::processEvents();
        ASSERT_TRUE(platform::waitForWorkers(std::chrono::seconds(60)));
        DemoReview::TearDown();
    }

    // What the action bar's Choose does: the review is prepared, then the window shows.
    void choose() {
        bool ready = false;
        model->cleanup()->review({}, [&] {
            ready = true;
            review->show();
        });
        ASSERT_TRUE(testing_support::waitUntil([&] { return ready; }, 300000));
        ASSERT_TRUE(window() && QTest::qWaitForWindowExposed(window()));
        window_finder::settle(*window());
    }
    QQuickWindow* window() const { return review->window().window(); }
    QQuickItem* item(const QString& name) const {
        return window_finder::first(window()->contentItem(), name);
    }
    ReviewSession* session() const {
        return window()->findChild<ReviewSession*>(QStringLiteral("session"));
    }
    void click(QQuickItem* target, Qt::KeyboardModifiers keys = {}) {
        ASSERT_TRUE(target);
        const QPointF centre = target->mapToScene({target->width() / 2, target->height() / 2});
        QTest::mouseClick(window(), Qt::LeftButton, keys, centre.toPoint());
        // A window the click closed has nothing left to draw.
        window_finder::settle(window()->isVisible() ? *window() : *main);
    }
    // The text of the row showing the message at `index` of the listed ones, scrolled into view.
    QQuickItem* row(int index) {
        QQuickItem* list = item("reviewRows");
        if (!list) return nullptr;
        if (!window_finder::scrollTo(*list, index)) return nullptr;
        for (QQuickItem* r : window_finder::named(list, "reviewRow"))
            if (r->property("index").toInt() == index) return window_finder::first(r, "rowText");
        return nullptr;
    }

    platform::AlertsDouble alerts;
    platform::KeepAwakeDouble awake;
    QQmlApplicationEngine engine;
    std::unique_ptr<Model> model;
    QQuickWindow* main = nullptr;
    std::unique_ptr<QuitGuard> guard;
    std::unique_ptr<FreeReviewWindow> review;
};
