#pragma once
#include "platform/AlertsDouble.h"
#include "tests/model/MailboxModelFixture.h"
#include "tests/support/QtPrinters.h"
#include "ui/ModelSingleton.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

// The automation tab in a real window on a real model whose engine is the real stand-in over a
// small mailbox; alerts are answered by the test. Any QML warning fails the test.
class AutomationScene : public MailboxModelTest {
protected:
    void SetUp() override {
        qputenv("DOVANE_APPEARANCE", "light");
        MailboxModelTest::SetUp();
        model = std::make_unique<Model>();
        engine.addImportPath(QStringLiteral("qrc:/"));
        Ui::provideModel(engine, *model);
        QObject::connect(&engine, &QQmlEngine::warnings, [this](const QList<QQmlError>& list) {
            for (const auto& e : list)
                warnings << e.toString();
        });
    }
    void TearDown() override {
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
        root.reset();
        MailboxModelTest::TearDown();
    }

    // The tab, 1000 by 760, as the home view shows it.
    void show() {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Dovane.Ui\nAutomationScreen {}",
                          QUrl(QStringLiteral("qrc:/automation_scene.qml")));
        root.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(root) << component.errorString().toStdString();
        root->setParentItem(window.contentItem());
        root->setSize({1000, 760});
        window.resize(1000, 760);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
    }
    // Every named item of the window's visual tree (the sheet and menus included), in order.
    QList<QQuickItem*> all(const QString& name, QQuickItem* from = nullptr) const {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<QQuickItem*> out;
        collect(from ? from : window.contentItem(), name, out);
        return out;
    }
    QQuickItem* item(const QString& name, QQuickItem* from = nullptr) const {
        return all(name, from).value(0);
    }
    // The first visible item of that name.
    QQuickItem* visibleItem(const QString& name, QQuickItem* from = nullptr) const {
        for (QQuickItem* i : all(name, from))
            if (i->isVisible()) return i;
        return nullptr;
    }
    QString text(const QString& name, QQuickItem* from = nullptr) const {
        QQuickItem* found = item(name, from);
        return found ? found->property("text").toString() : QStringLiteral("<none>");
    }
    // Clicks the middle of an item with the mouse, as the user does.
    void click(QQuickItem* item) {
        ASSERT_TRUE(item);
        ASSERT_TRUE(item->isVisible());
        settle();
        const QPointF centre = item->mapToScene({item->width() / 2, item->height() / 2});
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
        settle();
    }
    // Lets bindings, layouts and delegates settle: a grab polishes every item and draws a frame.
    void settle() {
        QCoreApplication::processEvents();
        window.grabWindow();
        QCoreApplication::processEvents();
    }
    // The label management sheet is on screen.
    bool sheetShown() {
        settle();
        return visibleItem(QStringLiteral("done")) != nullptr;
    }

    platform::AlertsDouble alerts;
    std::unique_ptr<Model> model;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
    QStringList warnings;

private:
    static void collect(QQuickItem* under, const QString& name, QList<QQuickItem*>& out) {
        for (QQuickItem* child : under->childItems()) {
            if (child->objectName() == name) out << child;
            collect(child, name, out);
        }
    }
};
