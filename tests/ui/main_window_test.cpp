#include "model/Model.h"
#include "tests/support/TestHome.h"
#include "ui/MainWindow.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>

TEST_F(HomeTest, MainWindowOpensAndClosesWithoutWarnings) {
    QStringList warnings;
    {
        Model model;
        QQmlApplicationEngine engine;
        QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& list) {
            for (const auto& e : list)
                warnings << e.toString();
        });
        ASSERT_TRUE(Ui::loadMainWindow(engine, model, 720));
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->title(), "Dovane"); // the text table's "app.title"
        window->close();
        EXPECT_FALSE(window->isVisible());
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}
