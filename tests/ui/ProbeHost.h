#pragma once
// The model and the probe of a QML test runner: made anew for each test file's engine, served
// to it as the singleton `Model` and the context property `probe`, and dropped when the file's
// tests end.
#include "model/Model.h"
#include "ui/ModelSingleton.h"

#include <QQmlContext>
#include <QQmlEngine>

#include <functional>
#include <memory>

class ProbeHost {
public:
    using MakeProbe = std::function<std::unique_ptr<QObject>(Model&)>;

    explicit ProbeHost(MakeProbe make) : make_(std::move(make)) {}

    void serve(QQmlEngine& engine) {
        engine.addImportPath(QStringLiteral("qrc:/"));
        model_ = std::make_unique<Model>();
        probe_ = make_(*model_);
        Ui::provideModel(engine, *model_);
        engine.rootContext()->setContextProperty(QStringLiteral("probe"), probe_.get());
    }
    void drop() {
        probe_.reset();
        model_.reset();
    }

private:
    MakeProbe make_;
    std::unique_ptr<Model> model_;
    std::unique_ptr<QObject> probe_;
};
