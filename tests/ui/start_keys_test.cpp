// The start page worked with the keyboard alone, in the main window on the real model and the
// real stand-in engine: every stop of Tab shows where the focus is, and Return acts on the
// page's main button, the scan.
#include "tests/model/MailboxModelFixture.h"
#include "tests/ui/JourneyWindow.h"

#include <QQuickItem>

namespace {

namespace wf = window_finder;
namespace fx = mailbox_fixture;

class StartKeys : public MailboxModelTest {
protected:
    void SetUp() override {
        MailboxModelTest::SetUp();
        fx::labelingAccounts();
        fx::message("work", "", "w1.Mw1.h:2,S", kSpring);
    }
    static void key(JourneyWindow& w, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(&w.window(), k, mods);
        wf::settle(w.window());
    }
    // The ring of the item that has the focus, or null when it shows none.
    static QQuickItem* ringOf(QQuickItem* focused) {
        for (QQuickItem* child : focused ? focused->childItems() : QList<QQuickItem*>{})
            if (child->objectName() == "focusRing") return child;
        return nullptr;
    }
};

TEST_F(StartKeys, EveryTabStopShowsItsRingAndReturnScans) {
    Model model;
    JourneyWindow w(model);
    ASSERT_TRUE(w.shown());
    w.window().requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window()));
    ASSERT_EQ(model.step(), Step::home);
    ASSERT_NE(w.item("StartView"), nullptr);

    // Round the whole page, forwards then backwards.
    for (const Qt::KeyboardModifiers mods : {Qt::NoModifier, Qt::ShiftModifier}) {
        QList<QQuickItem*> stops;
        for (int i = 0; i < 30; ++i) {
            key(w, Qt::Key_Tab, mods);
            QQuickItem* focused = w.window().activeFocusItem();
            if (!stops.isEmpty() && focused == stops.first()) break;
            stops.append(focused);
            ASSERT_NE(focused, nullptr);
            const QString name = QString::fromLatin1(focused->metaObject()->className()) + ' ' +
                                 focused->objectName();
            QQuickItem* ring = ringOf(focused);
            ASSERT_NE(ring, nullptr) << name.toStdString();
            EXPECT_TRUE(ring->isVisible()) << name.toStdString();
        }
        EXPECT_GE(stops.size(), 7) << "the tabs and the page's buttons";
    }

    // Return acts on the main button: the scan starts and reads the accounts.
    key(w, Qt::Key_Return);
    EXPECT_TRUE(JourneyWindow::reach([&] {
        return model.step() == Step::pickAccounts || model.step() == Step::ready;
    })) << model.errorText().value_or("").toStdString();
    w.close();
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join('\n').toStdString();
}

} // namespace
