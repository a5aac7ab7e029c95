/*
 * Loads a small QML label bound to the Model singleton and changes the C++ model beneath it. Each
 * setter is followed at once by a read of the label's property, with no event loop run between, so
 * the bindings have to update during the setter call.
 */
#include "model/Model.h"
#include "tests/support/TestHome.h"
#include "ui/ModelSingleton.h"

#include <QQmlComponent>
#include <QQmlEngine>

TEST_F(HomeTest, AQmlLabelFollowsAModelProperty) {
    Model model;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    // Comes before create(), because the bindings read Model as soon as the label is built. The
    // model is declared ahead of the engine and so outlives it.
    Ui::provideModel(engine, model);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\n"
                      "import Dovane.Ui\n"
                      "Text {\n"
                      "    property int files: Model.exportRun.exportResult.files\n"
                      "    property int pending: Model.health.status.pending\n"
                      "    text: Model.progressLabel\n"
                      "    visible: !Model.isBusy\n"
                      "}\n",
                      QUrl());
    std::unique_ptr<QObject> label(component.create());
    ASSERT_TRUE(label) << component.errorString().toStdString();

    EXPECT_EQ(label->property("text").toString(), "");
    model.setProgressLabel("Inbox 3/10");
    EXPECT_EQ(label->property("text").toString(), "Inbox 3/10");
    EXPECT_TRUE(label->property("visible").toBool());
    model.setRestoring(true); // a derived value re-read on the model's change signal
    EXPECT_FALSE(label->property("visible").toBool());

    ExportResult result;
    result.files = 42;
    model.exportRun()->setExportResult(result); // a record read field by field
    EXPECT_EQ(label->property("files").toInt(), 42);
    Model::StatusInfo status;
    status.pending = 3;
    model.health()->setStatus(status);
    EXPECT_EQ(label->property("pending").toInt(), 3);
}
