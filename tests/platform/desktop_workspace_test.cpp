// Opening a folder in the desktop's file manager says whether anything took it: the opener's
// answer decides, so a desktop without a file manager is never taken for one that opened. Web
// links go to the same opener, which never holds up the main thread.
#include "platform/WebLinks.h"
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

TEST_F(DesktopWorkspaceTest, ALinkGoesToTheOpenerWithoutWaitingForIt) {
    // The opener waits until the test lets it go (at most 30 s, so a caller that waits for it
    // fails rather than hangs).
    const QByteArray release = QFile::encodeName(bin_) + "/release";
    opener("i=0; while [ ! -e \"" + release +
           "\" ] && [ $i -lt 600 ]; do sleep 0.05; "
           "i=$((i+1)); done; [ -e \"" +
           release + "\" ] && touch \"" + release + "d\"");
    const QUrl terms("https://dovane.app/legal/terms.html");
    platform::DesktopWebLinks().open(terms);
    testing_support::writeFile(QFile::decodeName(release), "");
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return QFile::exists(QFile::decodeName(release + "d")); }, 40000));
    EXPECT_EQ(testing_support::readFile(bin_ + "/asked"), terms.toEncoded() + '\n');
}

} // namespace
