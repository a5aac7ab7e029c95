#pragma once
#include "model/Model.h"
#include "tests/support/TestHome.h"
#include "ui/ModelSingleton.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

// One screen component of Dovane.Ui in a real window, reading a real model on an empty support
// folder as its singleton `Model`. The test binary imports the module's plugin. `Base` is the
// fixture under the scene (one with the stand-in's mailbox, for instance).
template <class Base = HomeTest> class SceneOn : public Base {
protected:
    // The model is made after the support folder was emptied, so it reads no earlier settings.
    void SetUp() override {
        Base::SetUp();
        model = std::make_unique<Model>();
    }
    // Builds `qml` (a scene importing Dovane.Ui) `width` by `height`.
    void show(const QByteArray& qml, int width = 900, int height = 600) {
        engine.addImportPath(QStringLiteral("qrc:/"));
        Ui::provideModel(engine, *model);
        QQmlComponent component(&engine);
        component.setData(qml, QUrl());
        root.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(root) << component.errorString().toStdString();
        root->setParentItem(window.contentItem());
        root->setSize({qreal(width), qreal(height)});
        window.resize(width, height);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // The named item under `from` (the whole scene by default) in the visual tree, where
    // delegates of repeaters live too; or null.
    QQuickItem* find(const QString& objectName, QQuickItem* from = nullptr) const {
        for (QQuickItem* child : (from ? from : root.get())->childItems()) {
            if (child->objectName() == objectName) return child;
            if (QQuickItem* found = find(objectName, child)) return found;
        }
        return nullptr;
    }
    // Every item under `from` in the visual tree, in depth-first order.
    static QList<QQuickItem*> itemsUnder(QQuickItem* from) {
        QList<QQuickItem*> out;
        for (QQuickItem* child : from->childItems())
            out << child << itemsUnder(child);
        return out;
    }
    // Shown on screen: visible itself and inside a visible parent.
    static bool shown(const QQuickItem* item) { return item && item->isVisible(); }
    // Clicks the middle of an item with the mouse, as the user does.
    void click(QQuickItem* item) {
        ASSERT_TRUE(item);
        const QPointF centre = item->mapToScene({item->width() / 2, item->height() / 2});
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
        QCoreApplication::processEvents();
    }
    // Lets bindings and layouts settle: a grab polishes every item and draws a frame.
    void settle() {
        QCoreApplication::processEvents();
        window.grabWindow();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<Model> model;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
};

using ScreenScene = SceneOn<>;
