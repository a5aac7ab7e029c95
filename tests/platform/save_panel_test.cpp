#include "platform/SavePanel.h"
#include "tests/platform/FakeFileChooser.h"

#include <QTest>

namespace {

class SavePanelTest : public FileChooserTest {};

// One test: the session bus is connected once per process, to this test's private bus.
TEST_F(SavePanelTest, ProposesTheNameAndAnswersWithTheChosenFile) {
    const struct {
        QString chosen; // empty: the portal refuses, and no window can hold Qt's own dialog
        std::optional<QString> file;
    } cases[] = {
        {QStringLiteral("/home/ana/Documents/report.pdf"),
         QStringLiteral("/home/ana/Documents/report.pdf")},
        {QString(), std::nullopt},
    };
    for (const auto& c : cases) {
        portal.chosen = c.chosen;
        bool answered = false;
        std::optional<QString> file;
        platform::PortalSavePanel().save({QStringLiteral("Save"), QStringLiteral("report.pdf")},
                                         [&](const std::optional<QString>& chosen) {
                                             answered = true;
                                             file = chosen;
                                         });
        EXPECT_FALSE(answered) << "never waits for the portal";
        ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 10000));
        EXPECT_EQ(file, c.file);
        EXPECT_EQ(portal.lastOptions.value("current_name").toString(), "report.pdf");
    }
}

} // namespace
