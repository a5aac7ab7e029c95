// A mailbox that is not there, or that goes away while an export runs, is said to be gone: the
// scan does not end with nothing found, and the export does not finish with every message left
// counted as one that could not be saved.
#include "export/Exporter.h"
#include "tests/model/ExportRunFixture.h"

#include <QDir>

namespace {

const QString kGone =
    "Outlook’s mailbox could not be found, so nothing could be read from it. Check that Outlook "
    "shows your mail, then try again. (error code: DV-199/mailbox)";

TEST_F(ExportRun, AScanOfAMissingMailboxSaysItIsGone) {
    qputenv("DOVANE_MAILBOX", (testing_support::baseDir() + "/NoMailbox").toUtf8());
    Model model;
    model.scan()->startScan();
    ASSERT_TRUE(testing_support::waitUntil([&] { return model.errorText().has_value(); }));
    EXPECT_EQ(model.errorText(), kGone);
    EXPECT_EQ(model.step(), Step::home);
    EXPECT_TRUE(model.scan()->pickNames().isEmpty());
}

TEST_F(ExportRun, AMailboxGoneDuringAnExportPausesItAndSaysWhy) {
    // The second message is already open when the first is seen, so only the third can find the
    // mailbox gone: its open must come after the removal, even on a loaded machine.
    faults("export\tstep-delay\t1500\n");
    Model model;
    choose(model);
    start(model);
    ASSERT_EQ(model.step(), Step::exporting);
    // The first message is saved; then the mailbox goes away.
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return Exporter::listEml(recordedRoot()).size() >= 1; }, 20000));
    // Removed, not moved: the engine holds the folders it reads open for the run.
    ASSERT_TRUE(QDir(fx::root()).removeRecursively());
    ASSERT_TRUE(settle(model));

    // Paused with what was saved, as after any engine error, and the reason in words.
    EXPECT_EQ(model.step(), Step::exportPaused);
    ASSERT_TRUE(model.exportRun()->paused().has_value());
    EXPECT_EQ(model.exportRun()->paused()->reason, "error");
    EXPECT_GE(model.exportRun()->paused()->n, 1);
    EXPECT_LT(model.exportRun()->paused()->n, 3);
    EXPECT_EQ(model.errorText(), kGone);
}

} // namespace
