// Stop on the scan progress screen while the stand-in engine still reads the account names:
// the run ends, the home step returns and no history line is written (the scan itself never
// started).
#include "foundation/History.h"
#include "foundation/Paths.h"
#include "platform/AccessibilityDouble.h"
#include "platform/HomeFolderDouble.h"
#include "platform/NotificationsDouble.h"
#include "platform/OffMain.h"
#include "platform/ServiceManagerDouble.h"
#include "tests/standin/MailboxFixture.h"
#include "tests/support/EventWait.h"
#include "tests/ui/ScreenScene.h"

#include <QFile>

namespace {

class ScanStop : public ScreenScene {
protected:
    void SetUp() override {
        qputenv("DOVANE_NOTIFY_LOG", QFile::encodeName(testing_support::baseDir() + "/notify.log"));
        qputenv("DOVANE_MAILBOX", mailbox_fixture::root().toUtf8());
        // The account read waits long enough to be stopped.
        qputenv("DOVANE_FAULTS", "accounts\tdelay\t20000");
        ScreenScene::SetUp();
        mailbox_fixture::labelingAccounts();
    }
    void TearDown() override {
        EXPECT_TRUE(platform::waitForWorkers(std::chrono::seconds(10)));
        for (const char* name : {"DOVANE_FAULTS", "DOVANE_MAILBOX", "DOVANE_NOTIFY_LOG"})
            qunsetenv(name);
    }
    static bool waitFor(const std::function<bool()>& done) {
        return testing_support::waitUntil(done);
    }

    platform::HomeFolderDouble home{testing_support::baseDir() + "/realhome"};
    platform::ServiceManagerDouble services;
    platform::NotificationsDouble desktop;
    platform::AccessibilityDouble accessibility;
};

TEST_F(ScanStop, StopDuringTheAccountReadGoesHomeWithoutAHistoryLine) {
    model->scan()->startScan();
    ASSERT_EQ(model->step(), Step::scanning);
    show("import QtQuick\nimport Dovane.Ui\nScanProgressView {}", 860, 640);
    EXPECT_EQ(find("place")->property("text").toString(), "Reading accounts…");
    // The engine holds its lock while it waits: it runs.
    ASSERT_TRUE(waitFor([] { return QFile::exists(Paths::runLock()); }));
    click(find("stop"));
    ASSERT_TRUE(waitFor([&] { return model->step() == Step::home; }));
    EXPECT_FALSE(model->errorText().has_value());
    EXPECT_TRUE(History::read().isEmpty());
    EXPECT_TRUE(model->scan()->pickNames().isEmpty());
}

} // namespace
