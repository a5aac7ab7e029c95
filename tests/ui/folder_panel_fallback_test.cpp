// Without the desktop's file-chooser service, "Add folder" still asks: Qt's own folder dialog
// opens over the window, and its answer comes back once.
#include "platform/OpenPanel.h"
#include "tests/support/EventWait.h"
#include "tests/ui/WindowFinder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// The dialog's popup item in `window`, found by its owner's type; null when none shows within
// 10 s.
QQuickItem* dialogIn(QQuickWindow& window) {
    QQuickItem* dialog = nullptr;
    testing_support::waitUntil(
        [&] {
            QList<QQuickItem*> pending{window.contentItem()};
            while (!pending.isEmpty()) {
                QQuickItem* item = pending.takeLast();
                if (!item) continue;
                // The dialog is a popup: its item's owner is the dialog itself.
                const QObject* owner = item->parent();
                if (owner && QString(owner->metaObject()->className()).contains("FolderDialog") &&
                    item->isVisible()) {
                    dialog = item;
                    return true;
                }
                pending << item->childItems();
            }
            return false;
        },
        10000);
    return dialog;
}

TEST(FolderPanelFallback, WithNoPortalQtsOwnDialogAsksAndAnswersOnce) {
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/dovane-test-bus");
    QQuickWindow owner;
    owner.resize(900, 720);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));

    platform::PortalOpenPanel panel;
    int answers = 0;
    std::optional<std::optional<QString>> answer;
    panel.chooseFolder("Choose the export folder", [&](const std::optional<QString>& folder) {
        ++answers;
        answer = folder;
    });
    QQuickItem* dialog = dialogIn(owner);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parent()->property("title").toString(), "Choose the export folder");

    // The user cancels it with its own button.
    QQuickItem* cancel = nullptr;
    for (QQuickItem* item : window_finder::showing(dialog, "Cancel"))
        if (item->inherits("QQuickAbstractButton")) cancel = item;
    ASSERT_NE(cancel, nullptr);
    window_finder::click(owner, cancel);
    ASSERT_TRUE(testing_support::waitUntil([&] { return answer.has_value(); }, 10000));
    EXPECT_EQ(*answer, std::nullopt);
    testing_support::runEventsFor(50);
    EXPECT_EQ(answers, 1);
}

} // namespace
