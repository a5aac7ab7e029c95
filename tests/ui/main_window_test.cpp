#include "ui/MainWindow.h"

#include <gtest/gtest.h>

#include <QQmlApplicationEngine>
#include <QQuickWindow>


TEST(MainWindow, OpensAndClosesWithoutWarnings) {
    QStringList warnings;
    {
        QQmlApplicationEngine engine;
        QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& list) {
            for (const auto& e : list) warnings << e.toString();
        });
        ASSERT_TRUE(Ui::loadMainWindow(engine));
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->title(), "Dovane");
        window->close();
        EXPECT_FALSE(window->isVisible());
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}
