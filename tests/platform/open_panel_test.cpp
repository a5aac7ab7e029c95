#include "platform/OpenPanel.h"
#include "tests/platform/FakeFileChooser.h"

#include <QElapsedTimer>
#include <QTest>

namespace {

class OpenPanelTest : public FileChooserTest {
protected:
    // Asks for a folder; how long the call took and the answer once it came.
    struct Asked {
        qint64 callMs = 0;
        bool answered = false;
        std::optional<QString> folder;
    };
    std::shared_ptr<Asked> ask() {
        auto asked = std::make_shared<Asked>();
        QElapsedTimer timer;
        timer.start();
        platform::PortalOpenPanel().chooseFolder(QStringLiteral("Choose"),
                                                 [asked](const std::optional<QString>& folder) {
                                                     asked->answered = true;
                                                     asked->folder = folder;
                                                 });
        asked->callMs = timer.elapsed();
        return asked;
    }
};

// One test: the session bus is connected once per process, to this test's private bus.
TEST_F(OpenPanelTest, ReturnsAtOnceAndAnswersLater) {
    const struct {
        QString chosen; // empty: the portal refuses
        std::optional<QString> folder;
    } cases[] = {
        {QStringLiteral("/srv/exports/Dovane-Export_2026-03-14_0815"),
         QStringLiteral("/srv/exports/Dovane-Export_2026-03-14_0815")},
        {QString(), std::nullopt},
    };
    for (const auto& c : cases) {
        portal.chosen = c.chosen;
        const auto asked = ask();
        EXPECT_LT(asked->callMs, 400) << "never waits for the portal";
        EXPECT_FALSE(asked->answered);
        ASSERT_TRUE(QTest::qWaitFor([&] { return asked->answered; }, 10000));
        EXPECT_EQ(asked->folder, c.folder);
    }
}

} // namespace
