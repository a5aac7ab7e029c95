/*
 * Runs the program's real reconciler, with no fake installed, over a staging folder that holds one
 * good message, one damaged and one half written. The export's saved record leads the start-up
 * recovery to that folder; the test then compares the logged counts and the files left on disk.
 */
#include "export/Reconcile.h"
#include "foundation/Paths.h"
#include "model/Model.h"
#include "tests/support/EventWait.h"
#include "tests/support/TestHome.h"

#include <QCoreApplication>
#include <QFileInfo>

using testing_support::readFile;
using testing_support::writeFile;

namespace {

QString log() {
    return QString::fromUtf8(readFile(Paths::appLog()));
}

} // namespace

// The program's own reconciliation reports on an interrupted export at start-up and changes
// nothing in its staging folder.
TEST_F(HomeTest, StartUpReportsTheStagingFolderWithoutTouchingIt) {
    Paths::ensure();
    const QString root = Paths::staging() + "Dovane-Export_2026-03-14_0930";
    // Two keys are registered, but only 1.eml is a readable message. So the report counts one
    // valid, and key 2 both as resumed and as quarantined.
    const QByteArray registry = "1\n2\n";
    writeFile(root + "/" + Reconcile::regFile, registry);
    writeFile(root + "/acc/Inbox/1.eml", "From: a@b\n\nbody\n");
    writeFile(root + "/acc/Inbox/2.eml", "damaged");
    writeFile(root + "/acc/Inbox/3.eml.part", "half");
    PausedExport p;
    p.name = QFileInfo(root).fileName();
    p.stagingRoot = root;
    p.phase = QStringLiteral("running");
    // The record must be saved first, as recoverPausedExport() finds the folder through it.
    ASSERT_TRUE(p.save());

    Model model;
    model.exportRun()->recoverPausedExport();
    testing_support::waitUntil([] { return log().contains("reconciliere (raport la pornire)"); },
                               20000);

    EXPECT_TRUE(log().contains("reconciliere (raport la pornire): chei=2 valide=1 reluate=1 "
                               "carantină=1 adoptate=0 străine=0 duplicate=0 conflicte=0 part=1 "
                               "linii_tăiate=0/0 (doar raport)"))
        << log().toStdString();
    // Although key 2 is reported as damaged, it stays registered, its file stays in place and no
    // quarantine folder appears.
    EXPECT_EQ(readFile(root + "/" + Reconcile::regFile), registry);
    EXPECT_TRUE(QFileInfo::exists(root + "/acc/Inbox/2.eml"));
    EXPECT_TRUE(QFileInfo::exists(root + "/acc/Inbox/3.eml.part"));
    EXPECT_FALSE(QFileInfo::exists(Reconcile::quarantineDir(root)));
}
