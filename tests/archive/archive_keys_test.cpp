// The arrow-key catcher behind the result list, in an offscreen window: the arrows move, other
// keys reach the items behind it, and each new focus token takes the keyboard focus.
#include "archive/ArchiveKeys.h"
#include "tests/support/EventWait.h"

#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// An item that records the keys reaching it, as the list behind the catcher would (modifier
// keys pressed alone left out).
class KeyRecorder : public QQuickItem {
public:
    using QQuickItem::QQuickItem;
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (!QList<int>{Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_Meta}.contains(
                event->key()))
            keys.append(event->key());
    }
};

class Keys : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(200, 200);
        outer = new KeyRecorder(window.contentItem());
        outer->setFocus(true);
        keys = new ArchiveKeys(outer);
        field = new KeyRecorder(window.contentItem());
        QObject::connect(keys, &ArchiveKeys::up, [this] { moves.append(-1); });
        QObject::connect(keys, &ArchiveKeys::down, [this] { moves.append(1); });
        window.show();
        ASSERT_TRUE(testing_support::waitUntil([&] { return window.isExposed(); }));
    }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&window, Qt::Key(key), modifiers);
    }

    QQuickWindow window;
    KeyRecorder* outer = nullptr;
    KeyRecorder* field = nullptr; // another control, such as the search field
    ArchiveKeys* keys = nullptr;
    QList<int> moves;
};

TEST_F(Keys, ArrowsMoveWithAnyModifierAndOtherKeysPassOn) {
    keys->forceActiveFocus();
    ASSERT_TRUE(keys->hasActiveFocus());
    press(Qt::Key_Down);
    press(Qt::Key_Up);
    press(Qt::Key_Down, Qt::ShiftModifier);
    press(Qt::Key_Up, Qt::AltModifier | Qt::ControlModifier);
    press(Qt::Key_A);
    press(Qt::Key_Return);
    EXPECT_EQ(moves, (QList<int>{1, -1, 1, -1}));
    EXPECT_EQ(outer->keys, (QList<int>{Qt::Key_A, Qt::Key_Return}));
}

TEST_F(Keys, EachNewTokenTakesTheFocusLater) {
    field->forceActiveFocus();
    keys->setToken(0); // the first value: the focus stays
    testing_support::runEventsFor(50);
    EXPECT_TRUE(field->hasActiveFocus());
    press(Qt::Key_Down);
    EXPECT_TRUE(moves.isEmpty());
    EXPECT_EQ(field->keys, QList<int>{Qt::Key_Down});

    keys->setToken(1);
    EXPECT_TRUE(field->hasActiveFocus()) << "the focus moves in a later turn";
    ASSERT_TRUE(testing_support::waitUntil([&] { return keys->hasActiveFocus(); }));
    press(Qt::Key_Down);
    EXPECT_EQ(moves, QList<int>{1});

    field->forceActiveFocus();
    keys->setToken(1); // the same token again: nothing
    testing_support::runEventsFor(50);
    EXPECT_TRUE(field->hasActiveFocus());
    keys->setToken(2);
    ASSERT_TRUE(testing_support::waitUntil([&] { return keys->hasActiveFocus(); }));
}

} // namespace
