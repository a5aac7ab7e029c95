// Opening a folder in the desktop's file manager says whether anything took it: the opener's
// answer decides, so a desktop without a file manager is never taken for one that opened.
#include "platform/Workspace.h"
#include "tests/support/EventWait.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <optional>

namespace {

class DesktopWorkspaceTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        bin_ = testing_support::baseDir() + "/bin";
        QDir().mkpath(bin_);
        oldPath_ = qgetenv("PATH");
        qputenv("PATH", bin_.toUtf8() + ':' + oldPath_);
    }
    void TearDown() override { qputenv("PATH", oldPath_); }

    // The desktop's opener, as a script that notes what it was given and then runs `body`.
    void opener(const QByteArray& body) {
        const QString path = bin_ + "/xdg-open";
        testing_support::writeFile(path, "#!/bin/sh\necho \"$1\" > \"" + QFile::encodeName(bin_) +
                                             "/asked\"\n" + body + "\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
    }
    std::optional<bool> open(const QString& folder) {
        std::optional<bool> answer;
        platform::DesktopWorkspace().openFolder(folder, [&](bool opened) { answer = opened; });
        testing_support::waitUntil([&] { return answer.has_value(); }, 20000);
        return answer;
    }

    QString bin_;
    QByteArray oldPath_;
};

TEST_F(DesktopWorkspaceTest, TheOpenersAnswerSaysWhetherTheFolderOpened) {
    const QString folder = testing_support::baseDir() + "/Export folder";
    const struct {
        const char* what;
        QByteArray body;
        bool opened;
    } cases[] = {
        {"a handler took it", "exit 0", true},
        {"no file manager on this desktop", "exit 3", false},
        {"the handler failed", "exit 4", false},
        {"a handler that stays in the foreground", "sleep 5", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        opener(c.body);
        EXPECT_EQ(open(folder), c.opened);
        EXPECT_EQ(testing_support::readFile(bin_ + "/asked"), QFile::encodeName(folder) + '\n');
    }
}

} // namespace
