#pragma once
// One screen of Dovane.Ui drawn in a window for the screens' benchmarks, offscreen and drawn in
// software unless a platform or backend is given. A benchmark program imports the screens'
// module (Q_IMPORT_QML_PLUGIN(Dovane_UiPlugin)) and runs its benchmarks through runBenchmarks.
#include "model/Model.h"
#include "ui/ModelSingleton.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <functional>
#include <memory>

namespace bench_screens {

struct QuickScreen {
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> view;

    QuickScreen(Model& model, int width, int height) {
        engine.addImportPath(QStringLiteral("qrc:/"));
        Ui::provideModel(engine, model);
        window.resize(width, height);
        window.show();
    }
    // Builds `qml` (a component of Dovane.Ui, given its size) into the window.
    void build(const QByteArray& qml) {
        QQmlComponent component(&engine);
        component.setData("import Dovane.Ui\n" + qml, QUrl());
        view.reset(qobject_cast<QQuickItem*>(component.create()));
        view->setParentItem(window.contentItem());
    }
    QImage draw() { return window.grabWindow(); }
};

// The first item under `from`, depth first, named `name`.
inline QQuickItem* named(QQuickItem* from, const QString& name) {
    for (QQuickItem* child : from->childItems()) {
        if (child->objectName() == name) return child;
        if (QQuickItem* found = named(child, name)) return found;
    }
    return nullptr;
}

// Scrolls `list` (a ListView) once per iteration from the top to the bottom, a page at a time,
// `draw` drawing each page; at the bottom `more`, when given, brings the next rows and tells
// whether the list grew (its time is not a picture's). The counters give the pictures drawn and
// the mean and longest time of one.
inline void scrollTopToBottom(benchmark::State& state, QQuickItem& list,
                              const std::function<void()>& draw,
                              const std::function<bool()>& more = {}) {
    qint64 frames = 0;
    double total = 0;
    double longest = 0;
    for (auto _ : state) {
        list.setProperty("contentY", 0.0);
        draw();
        const qreal page = list.height(); // laid out by the first picture
        if (page <= 0) {
            state.SkipWithError("the list has no height");
            return;
        }
        for (qreal last = -1;;) {
            const qreal end = list.property("contentHeight").toReal() - page;
            const qreal y = list.property("contentY").toReal();
            if (y >= end && more && more()) {
                last = -1;
                continue;
            }
            if (y >= end || y <= last) break; // at the bottom, or the list moves no further
            last = y;
            QElapsedTimer clock;
            clock.start();
            list.setProperty("contentY", std::min(y + page, end));
            draw();
            const double ms = double(clock.nsecsElapsed()) / 1e6;
            total += ms;
            longest = std::max(longest, ms);
            ++frames;
        }
    }
    state.counters["frames"] = double(frames);
    state.counters["frame_ms_mean"] = frames ? total / double(frames) : 0;
    state.counters["frame_ms_max"] = longest;
}

inline int runBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench_screens
