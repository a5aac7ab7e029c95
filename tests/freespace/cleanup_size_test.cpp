// The sizes section: the accounts offered, and a measurement through the real stand-in's size
// report with its progress file, whose timer and file are gone afterwards whatever happened.
#include "foundation/Texts.h"
#include "freespace/CleanupModel.h"
#include "platform/KeepAwakeDouble.h"
#include "platform/OffMain.h"
#include "tests/freespace/StandInMailbox.h"
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QTest>

namespace fx = mailbox_fixture;

namespace {

class SizeControl : public StandInMailboxTest {
protected:
    void SetUp() override {
        StandInMailboxTest::SetUp();
        fx::account("work", "Work", "imap");
        fx::account("home", "Home", "imap");
        fx::message("work", "", "1.a:2,S", fx::kSpring);
        fx::message("work", ".Projects", "2.b:2,S", fx::kSpring);
        fx::message("work", ".Projects", "3.c:2,S", fx::kSpring);
        model.setTimings({5, 5, 5});
    }
    void TearDown() override {
        // Workers end first, then one pass over the event loop delivers what they queued for this
        // thread, while the model and the fixture's folders still exist.
        EXPECT_TRUE(platform::waitForWorkers(std::chrono::seconds(60)));
        QCoreApplication::processEvents();
        StandInMailboxTest::TearDown(); // the progress file is gone
    }
    static bool waitFor(const std::function<bool()>& condition) {
        return QTest::qWaitFor(condition, 60000);
    }
    // The progress files in the temporary folder.
    static QStringList progressFiles() {
        // Gives bare file names without their folder, so a caller that opens one must put the
        // folder in front again.
        return QDir(testing_support::baseDir() + "/tmp")
            .entryList({"dovane-size-prog-*.txt"}, QDir::Files);
    }
    platform::KeepAwakeDouble awake;
    CleanupModel model;
};

TEST_F(SizeControl, KnownAccountsAreOfferedSortedAndAChosenOneStays) {
    model.loadSizeAccounts({{"B", "imap"}, {"A", "exchange"}});
    EXPECT_EQ(model.sizeAccounts(), (QStringList{"A", "B"}));
    // Nothing was chosen before, so the first of the sorted names is taken.
    EXPECT_EQ(model.sizeAccount(), "A");
    model.setSizeAccount("B");
    model.loadSizeAccounts({{"C", "imap"}, {"A", "imap"}});
    EXPECT_EQ(model.sizeAccounts(), (QStringList{"A", "C"}));
    EXPECT_EQ(model.sizeAccount(), "B"); // not among them, and not changed
}

TEST_F(SizeControl, WithoutKnownAccountsTheEngineIsAsked) {
    model.setSizeAccounts({"Old"});
    model.loadSizeAccounts({});
    EXPECT_EQ(model.sizeAccounts(), QStringList{"Old"}); // until the answer arrives
    // Waits for the list itself to change, since the old one stays in place while the engine is
    // asked.
    ASSERT_TRUE(waitFor([&] { return model.sizeAccounts() != QStringList{"Old"}; }));
    EXPECT_EQ(model.sizeAccounts(), (QStringList{"Home", "Work"}));
    EXPECT_EQ(model.sizeAccount(), "Home");
}

TEST_F(SizeControl, AMeasurementFollowsItsProgressFileAndEndsWithTheReport) {
    // Slows the report down so that fractions can be seen before it ends.
    const ScopedEnv slow("DOVANE_FAULTS", "size-report\tstep-delay\t300");
    model.setSizeAccount("Work");
    QList<std::optional<double>> fractions;
    QObject::connect(&model, &CleanupModel::sizeFractionChanged, &model,
                     [&] { fractions.append(model.sizeFraction()); });
    model.measure();
    EXPECT_TRUE(model.busy());
    EXPECT_TRUE(model.sizeBusy());
    EXPECT_TRUE(model.working());
    EXPECT_EQ(model.busyText(), AT("cl.sz.busy"));
    EXPECT_EQ(awake.held(), 1);
    EXPECT_EQ(awake.reasons(), QStringList{"Raport de dimensiune Dovane"});
    // The name is kept now because the file is gone once the measurement ends, and its path is
    // needed again below.
    const QStringList progress = progressFiles();
    ASSERT_EQ(progress.size(), 1);

    model.measure(); // a second request while it runs
    ASSERT_TRUE(waitFor([&] { return !model.sizeBusy(); }));
    ASSERT_TRUE(model.sizeResult());
    // One message in the Inbox and two in Projects.
    EXPECT_EQ(model.sizeResult()->total.count, 3);
    EXPECT_EQ(model.error(), std::nullopt);
    EXPECT_FALSE(model.busy());
    EXPECT_EQ(model.sizeFraction(), std::nullopt);
    EXPECT_EQ(awake.held(), 0);
    // At least one real fraction and the closing nullopt; the loop below therefore leaves out the
    // last entry.
    ASSERT_GE(fractions.size(), 2);
    EXPECT_EQ(fractions.last(), std::nullopt);
    for (qsizetype i = 0; i + 1 < fractions.size(); ++i) {
        ASSERT_TRUE(fractions[i]) << i;
        EXPECT_TRUE(*fractions[i] >= 0 && *fractions[i] <= 1) << *fractions[i];
        if (i > 0) EXPECT_GE(*fractions[i], *fractions[i - 1]);
    }
    EXPECT_TRUE(progressFiles().isEmpty());

    // The timer is stopped: a progress file at the same place is read no more.
    const QString path = testing_support::baseDir() + "/tmp/" + progress[0];
    testing_support::writeFile(path, "P\t1\t2\n");
    QTest::qWait(50);
    EXPECT_EQ(model.sizeFraction(), std::nullopt);
    // The test wrote this file itself, so the model will not remove it.
    QFile::remove(path);
}

TEST_F(SizeControl, AFailedMeasurementSetsTheErrorAndLeavesNothingBehind) {
    const ScopedEnv faults("DOVANE_FAULTS", "size-report\trefuse\tnot-running");
    model.setSizeAccount("Work");
    model.measure();
    // The file exists even for a report that will be refused, so finding none at the end shows
    // that it was removed.
    EXPECT_EQ(progressFiles().size(), 1);
    ASSERT_TRUE(waitFor([&] { return !model.sizeBusy(); }));
    EXPECT_EQ(model.sizeResult(), std::nullopt);
    EXPECT_EQ(model.error(), AT("cl.sz.err"));
    EXPECT_FALSE(model.busy());
    EXPECT_EQ(awake.held(), 0);
    EXPECT_TRUE(progressFiles().isEmpty());
}

TEST_F(SizeControl, NoMeasurementWhileBusyOrWithoutAnAccount) {
    model.measure();
    EXPECT_FALSE(model.sizeBusy());
    model.setSizeAccount("Work");
    // With an account now chosen, the busy flag alone holds the measurement back.
    model.setBusy(true);
    model.measure();
    EXPECT_FALSE(model.sizeBusy());
    EXPECT_TRUE(progressFiles().isEmpty());
    model.setBusy(false);
}

} // namespace
