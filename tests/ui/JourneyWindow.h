#pragma once
// The main window of a journey test: loaded over the test's model, shown, and driven as a user
// would, by what its items are named or show; every QML warning is kept for the test to check.
#include "model/Model.h"
#include "tests/ui/WindowFinder.h"
#include "ui/MainWindow.h"

#include <QQmlApplicationEngine>
#include <gtest/gtest.h>

#include <functional>

class JourneyWindow {
public:
    explicit JourneyWindow(Model& model) {
        QObject::connect(&engine_, &QQmlEngine::warnings, [this](const QList<QQmlError>& list) {
            for (const QQmlError& e : list)
                warnings << e.toString();
        });
        if (!Ui::loadMainWindow(engine_, model, 720)) return;
        window_ = qobject_cast<QQuickWindow*>(engine_.rootObjects().value(0));
        if (window_ && QTest::qWaitForWindowExposed(window_))
            window_finder::settle(*window_);
        else
            window_ = nullptr;
    }

    bool shown() const { return window_ != nullptr; }
    QQuickWindow& window() const { return *window_; }
    QQuickItem* content() const { return window_->contentItem(); }
    // The main window's engine, which the program's second windows share.
    QQmlEngine& engine() { return engine_; }
    QQuickItem* item(const QString& name) const { return window_finder::first(content(), name); }
    // The button (not a label inside it) that shows `text`.
    QQuickItem* button(const QString& text) const {
        for (QQuickItem* i : window_finder::showing(content(), text))
            if (i->inherits("QQuickAbstractButton")) return i;
        return nullptr;
    }
    void click(QQuickItem* target) const {
        ASSERT_NE(target, nullptr);
        window_finder::click(*window_, target);
        window_finder::settle(*window_);
    }
    // Clicks the tab's button and waits for its page to have faded in: the pages take no clicks
    // while they change.
    void openTab(const QString& tab) const {
        click(item("tab-" + tab));
        ASSERT_TRUE(reach([this] { return !item("tabArea")->property("busy").toBool(); }));
    }
    static bool reach(const std::function<bool()>& done) {
        return QTest::qWaitFor([&] { return done(); }, 30000);
    }
    void close() const { window_->close(); }

    QStringList warnings;

private:
    QQmlApplicationEngine engine_;
    QQuickWindow* window_ = nullptr;
};
