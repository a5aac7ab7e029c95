// Without the desktop's file-chooser service, saving still asks where: Qt's own dialog in its
// saving mode opens over the window, its accept button reads "Save", and a chosen name that is
// already taken is replaced only once the user confirms it; otherwise the panel asks again.
#include "foundation/PanelTexts.h"
#include "platform/SavePanel.h"
#include "tests/support/EventWait.h"
#include "tests/ui/AlertWindows.h"
#include "tests/ui/PanelFallback.h"

#include <gtest/gtest.h>

#include <QDir>

#include <optional>

namespace {

namespace wf = window_finder;

class SavePanelFallback : public PanelFallback {
protected:
    void ask() {
        panel_.save({"Save the history",
                     "Dovane-Activitate.csv",
                     {},
                     "CSV",
                     "csv",
                     PanelTexts::replaceQuestion()},
                    [this](const std::optional<QString>& file) { answers_.append(file); });
    }
    // The dialog's button that reads `text`, once the dialog shows it.
    QQuickItem* button(const QString& text) {
        QQuickItem* found = nullptr;
        testing_support::waitUntil(
            [&] {
                for (QQuickItem* i : wf::showing(owner_.contentItem(), text))
                    if (i->inherits("QQuickAbstractButton")) found = i;
                return found != nullptr;
            },
            10000);
        return found;
    }
    platform::PortalSavePanel panel_;
    QList<std::optional<QString>> answers_;
};

TEST_F(SavePanelFallback, SavesANewFileAtOnce) {
    ASSERT_TRUE(QDir().mkpath(home_.path()));
    ask();
    QQuickItem* save = button("Save");
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(wf::showing(owner_.contentItem(), "Open").isEmpty());
    press(owner_, save);
    ASSERT_TRUE(testing_support::waitUntil([&] { return !answers_.isEmpty(); }, 10000));
    EXPECT_EQ(answers_, (QList<std::optional<QString>>{home_.path() + "/Dovane-Activitate.csv"}));
}

TEST_F(SavePanelFallback, ATakenNameIsReplacedOnlyOnceConfirmed) {
    const QString taken = home_.path() + "/Dovane-Activitate.csv";
    testing_support::writeFile(taken, "kept");
    const QString question = "“Dovane-Activitate.csv” already exists. Do you want to replace it?";
    ask();
    press(owner_, button("Save"));
    QQuickWindow* confirm = alert_windows::shown(question);
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(answers_.isEmpty());
    EXPECT_EQ(alert_windows::item(confirm, "alertButton0")->property("text").toString(), "Replace");

    // Cancel leads back to the panel, still unanswered.
    press(*confirm, alert_windows::item(confirm, "alertButton1"));
    press(owner_, button("Save"));
    confirm = alert_windows::shown(question);
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(answers_.isEmpty());

    press(*confirm, alert_windows::item(confirm, "alertButton0"));
    ASSERT_TRUE(testing_support::waitUntil([&] { return !answers_.isEmpty(); }, 10000));
    EXPECT_EQ(answers_, (QList<std::optional<QString>>{taken}));
    EXPECT_EQ(testing_support::readFile(taken), "kept") << "the caller writes, not the panel";
}

} // namespace
