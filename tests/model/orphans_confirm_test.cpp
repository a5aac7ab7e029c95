/*
 * Puts the question about leftover export copies to an alert double that answers from a script,
 * then checks the list, the log and the disk. A test gives the model the offered copies, scripts
 * the button numbers and calls confirmOrphans, once for each answer. The list is checked as soon
 * as the call returns, but files may disappear later and are waited for. The fixture also lays out
 * files that must survive a deletion.
 */
#include "foundation/ByteCount.h"
#include "foundation/Paths.h"
#include "model/Model.h"
#include "platform/AlertsDouble.h"
#include "platform/WorkspaceDouble.h"
#include "tests/support/EventWait.h"
#include "tests/support/TestHome.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

using testing_support::baseDir;
using testing_support::writeFile;

namespace {

class OrphanConfirmTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        Paths::ensure();
        writeFile(Paths::staging() + "Dovane-Export_a/Work/1.eml", "12345");
        writeFile(Paths::legacyStaging() + "Dovane-Export_b.zip", "PK");
        // Outside the staging folders: never removed, whatever the list says.
        writeFile(baseDir() + "/mine/Dovane-Export_c/keep.eml", "x");
        // A link inside a copy leads out of it; the removal must not follow it.
        QFile::link(baseDir() + "/mine", Paths::staging() + "Dovane-Export_a/out");
        // The sizes 5, 2 and 1 add up to the 8 bytes the alert names. The third path lies outside
        // both staging folders.
        offered = {{Paths::staging() + "Dovane-Export_a", 5},
                   {Paths::legacyStaging() + "Dovane-Export_b.zip", 2},
                   {baseDir() + "/mine/Dovane-Export_c", 1}};
    }
    static QString log() { return QString::fromUtf8(testing_support::readFile(Paths::appLog())); }
    // Polls for up to ten seconds, since the removal may still be running when confirmOrphans
    // returns.
    static bool gone(const QString& path) {
        return testing_support::waitUntil([&] { return !QFileInfo::exists(path); }, 10000);
    }

    QList<Exporter::Orphan> offered;
    platform::AlertsDouble alerts;
    platform::WorkspaceDouble workspace;
};

// The first call has no copies to ask about; the second has three, but an export is running.
TEST_F(OrphanConfirmTest, NothingIsAskedWithoutCopiesOrWhileExporting) {
    Model model;
    model.exports()->confirmOrphans();
    model.exports()->setOrphans(offered);
    model.setStep(Step::exporting);
    model.exports()->confirmOrphans();
    EXPECT_TRUE(alerts.shown.isEmpty());
}

TEST_F(OrphanConfirmTest, LaterChangesNothingAndFinderShowsThemAll) {
    Model model;
    model.exports()->setOrphans(offered);
    // One answer per call, in order: 2 is "Later", -1 matches no button and 1 is "Show in File
    // Manager". The first two must reveal nothing.
    alerts.script = {{2, {}}, {-1, {}}, {1, {}}};
    model.exports()->confirmOrphans();
    model.exports()->confirmOrphans();
    EXPECT_TRUE(workspace.revealed.isEmpty());
    model.exports()->confirmOrphans();

    ASSERT_EQ(alerts.shown.size(), 3);
    const platform::Alert& alert = alerts.shown[0];
    EXPECT_EQ(alert.style, platform::Alert::Style::warning);
    EXPECT_EQ(alert.title, "Temporary export copies");
    EXPECT_TRUE(alert.text.startsWith("3 temporary export copies (" + fileSizeText(8) + ")"));
    EXPECT_EQ(alert.buttons, (QStringList{"Delete", "Show in File Manager", "Later"}));
    ASSERT_EQ(workspace.revealed.size(), 1);
    EXPECT_EQ(workspace.revealed[0],
              (QStringList{offered[0].path, offered[1].path, offered[2].path}));
    // Showing the copies keeps both the list and the files, so the question can be asked again.
    EXPECT_EQ(model.exports()->orphans(), offered);
    EXPECT_TRUE(QFileInfo::exists(offered[0].path));
}

TEST_F(OrphanConfirmTest, DeleteRemovesOnlyStagingCopiesAndForgetsTheList) {
    Model model;
    model.exports()->setOrphans(offered);
    model.health()->setAttention({{"marker", "", std::nullopt, {}, {}}});
    alerts.script = {{0, {}}};
    model.exports()->confirmOrphans();

    EXPECT_TRUE(model.exports()->orphans().isEmpty());
    EXPECT_TRUE(model.health()->attention().isEmpty()); // rebuilt without the marker
    EXPECT_TRUE(log().contains("copii temporare orfane șterse la cererea omului: 3"));
    EXPECT_TRUE(gone(offered[0].path));
    EXPECT_TRUE(gone(offered[1].path));
    // This file guards two rules at once: it belongs to the offered copy outside staging, and the
    // link inside the first copy leads to its folder. It is checked after both staging copies are
    // gone, since an earlier look could pass before anything had been removed.
    EXPECT_TRUE(QFileInfo::exists(baseDir() + "/mine/Dovane-Export_c/keep.eml"));
}

} // namespace
