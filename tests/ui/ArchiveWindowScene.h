#pragma once
// The archive window over the real archive model, in an engine that serves a real application
// model, for a test with a fresh base folder; its work has ended before the next test.
#include "model/Model.h"
#include "platform/OffMain.h"
#include "tests/support/TestHome.h"
#include "ui/ModelSingleton.h"
#include "ui/archive/ArchiveWindow.h"

#include <QCoreApplication>
#include <QQmlEngine>

#include <memory>

class ArchiveWindowScene : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        model = std::make_unique<Model>();
        engine.addImportPath(QStringLiteral("qrc:/"));
        Ui::provideModel(engine, *model);
        archive = std::make_unique<ArchiveWindow>(engine);
    }
    void TearDown() override {
        archive.reset();
        EXPECT_TRUE(platform::waitForWorkers(std::chrono::seconds(60)));
        QCoreApplication::processEvents();
    }

    std::unique_ptr<Model> model;
    QQmlEngine engine;
    std::unique_ptr<ArchiveWindow> archive;
};
