// The background index build of the export shown: one build that may report at a time, stopping,
// the refresh while it runs and the state of an export that cannot be found.
#include "foundation/Texts.h"
#include "tests/archive/ArchiveFixture.h"
#include "tests/support/FakeClock.h"

#include <QThread>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using namespace archive_testing;
using testing_support::waitUntil;

std::string key(const QString& root) {
    return QFile::encodeName(root).toStdString();
}

class Indexing : public ArchiveTest {
protected:
    // The (done, total) pairs the model publishes, in order.
    void recordProgress() {
        QObject::connect(model.get(), &ArchiveModel::indexDoneChanged, model.get(), [&] {
            progress.append({model->indexDone(), model->indexTotal()});
        });
    }
    QList<std::pair<int, int>> progress;
};

TEST_F(Indexing, OnlyTheNewestBuildReports) {
    const QString root = writeExport("Two", messages("Acc/Inbox", 1500, "Msg"));
    model->choose({root, "Two"}, false);
    ASSERT_TRUE(waitUntil([&] { return model->indexDone() >= 50; }));
    // Reports of the first build pile up while the main thread is busy, then a second build
    // starts: none of those reports may reach the model any more.
    QThread::msleep(300);
    recordProgress();
    model->startIndex();
    EXPECT_TRUE(model->indexing());
    EXPECT_EQ(model->indexDone(), 0);
    EXPECT_EQ(model->indexTotal(), 0);
    QSignalSpy ends(model.get(), &ArchiveModel::indexingChanged);
    ASSERT_TRUE(waitUntil([&] { return !model->indexing(); }, 60000));
    testing_support::runEventsFor(200);
    EXPECT_EQ(ends.size(), 1);
    ASSERT_FALSE(progress.isEmpty());
    for (qsizetype i = 1; i < progress.size(); ++i)
        EXPECT_GE(progress[i].first, progress[i - 1].first) << "a stale build reported";
    EXPECT_EQ(progress.last(), std::pair(1500, 1500));
    ASSERT_TRUE(waitUntil([&] { return idle(); }));
    EXPECT_EQ(model->stats()->count, 1500);
    EXPECT_EQ(model->matchCount(), 1500);
}

TEST_F(Indexing, StoppingEndsTheBuildBeforeItsNextFile) {
    const QString root = writeExport("Stop", messages("Acc/Inbox", 1500, "Msg"));
    model->choose({root, "Stop"}, false);
    ASSERT_TRUE(waitUntil([&] { return model->indexDone() >= 25; }));
    model->stopIndex();
    EXPECT_FALSE(model->indexing());
    const int done = model->indexDone();
    const int total = model->indexTotal();
    testing_support::runEventsFor(500);
    EXPECT_EQ(model->indexDone(), done);
    EXPECT_EQ(model->indexTotal(), total);
    // The stopped build still stores the files it took before it saw the stop; closing the model
    // waits for it to end, however slowly a busy machine runs it.
    model.reset();
    const auto indexed = MailIndex::count(key(root));
    ASSERT_TRUE(indexed.has_value());
    EXPECT_LT(*indexed, 1500) << "the build went on";
}

TEST_F(Indexing, StoppingForAFolderAboutToMoveMatchesAnySpelling) {
    const QString root = writeExport("Moving", messages("Acc/Inbox", 1500, "Msg"));
    model->choose({root, "Moving"}, false);
    ASSERT_TRUE(waitUntil([&] { return model->indexDone() >= 25; }));
    model->stopIndexFor(testing_support::baseDir() + "/exports/Other/");
    EXPECT_TRUE(model->indexing());
    model->stopIndexFor(testing_support::baseDir() + "/exports/./Moving//");
    EXPECT_FALSE(model->indexing());
    model.reset(); // the build's end
    EXPECT_LT(MailIndex::count(key(root)).value_or(0), 1500);
}

TEST_F(Indexing, AnExportWithoutMessagesIndexesOnce) {
    const QString root = writeExport("Empty", {});
    QSignalSpy reloads(model.get(), &ArchiveModel::searchingChanged);
    QSignalSpy indexing(model.get(), &ArchiveModel::indexingChanged);
    open(root);
    EXPECT_EQ(indexing.size(), 2);
    // The search of the choice and the one at the end of the build: no refresh between. When
    // the build ends before the first search does, the second takes over while `searching` is
    // still set, so it changes twice instead of four times.
    EXPECT_TRUE(reloads.size() == 2 || reloads.size() == 4) << reloads.size();
    EXPECT_EQ(model->stats()->count, 0);
    EXPECT_FALSE(model->unavailable());
    EXPECT_EQ(model->resultLine(), AT("ar.res.all", {{"n", "0"}}));
}

TEST_F(Indexing, AMissingFolderIsUnavailableOnceNoBuildRuns) {
    const QString root = exportRoot("Gone");
    model->prepare(root);
    ASSERT_TRUE(waitUntil([&] { return model->current() && !model->indexing(); }));
    ASSERT_TRUE(waitUntil([&] { return model->unavailable(); }));
    EXPECT_EQ(model->stats(), std::nullopt);
    EXPECT_EQ(model->summary(), AT("ar.unavailable"));
    EXPECT_NE(model->summary(), "ar.unavailable");
    EXPECT_TRUE(model->rows().isEmpty());

    // A folder that is gone but whose index still answers stays available.
    const QString moved = writeExport("Moved", messages("Acc/Inbox", 3, "Msg"));
    open(moved);
    QDir(moved).removeRecursively();
    model->startIndex();
    ASSERT_TRUE(waitUntil([&] { return idle(); }));
    EXPECT_FALSE(model->unavailable());
    EXPECT_EQ(model->stats()->count, 3);
}

TEST_F(Indexing, LiveRefreshOfTotalsButNotOfAListOfAPageOrMore) {
    FakeClock clock;
    const QString root = writeExport("Live", messages("Acc/Inbox", 250, "Old"));
    MailIndex::build(key(root));
    open(root);
    model->loadMore();
    ASSERT_TRUE(waitUntil([&] { return model->rows().size() == 250; }));

    // New messages to index; every report comes three seconds after the one before.
    writeExport("Live", messages("Acc/Inbox", 250, "Old") + messages("Acc/Sent", 300, "New"));
    QObject::connect(model.get(), &ArchiveModel::indexDoneChanged, model.get(),
                     [&] { clock.advanceSecs(3); });
    QSignalSpy searching(model.get(), &ArchiveModel::searchingChanged);
    QList<qint64> totals;
    QObject::connect(model.get(), &ArchiveModel::statsChanged, model.get(),
                     [&] { totals.append(model->stats() ? model->stats()->count : -1); });
    model->startIndex();
    ASSERT_TRUE(waitUntil([&] { return idle(); }, 60000));
    // 250 rows listed: the list is searched again only at the end of the build.
    EXPECT_EQ(searching.size(), 2);
    EXPECT_TRUE(std::any_of(totals.cbegin(), totals.cend(), [](qint64 n) {
        return n > 250 && n < 550;
    })) << "the totals were not refreshed while the build ran";
    EXPECT_EQ(totals.last(), 550);
}

TEST_F(Indexing, AnUpdateKeepsThePagesTheUserLoaded) {
    const QString root = writeExport("Paged", messages("Acc/Inbox", 450, "Old"));
    MailIndex::build(key(root));
    open(root);
    model->loadMore();
    ASSERT_TRUE(waitUntil([&] { return model->rows().size() == 400; }));

    // Nothing changed: the list is not searched again.
    QSignalSpy searching(model.get(), &ArchiveModel::searchingChanged);
    model->startIndex();
    ASSERT_TRUE(waitUntil([&] { return idle(); }, 60000));
    EXPECT_EQ(searching.size(), 0);
    EXPECT_EQ(model->rows().size(), 400);

    // New messages: searched again, as long as it was.
    writeExport("Paged", messages("Acc/Inbox", 450, "Old") + messages("Acc/Sent", 30, "New"));
    model->startIndex();
    ASSERT_TRUE(waitUntil([&] { return idle() && model->matchCount() == 480; }, 60000));
    EXPECT_EQ(model->rows().size(), 400);
    EXPECT_TRUE(model->hasMore());
    model->loadMore();
    ASSERT_TRUE(waitUntil([&] { return model->rows().size() == 480; }));
    EXPECT_FALSE(model->hasMore());
}

TEST_F(Indexing, AnUpdateKeepsMoreRowsThanOneSearchAnswers) {
    const int listed = int(MailIndex::maxHits) + 250;
    const QString root = writeExport("Long", messages("Acc/Inbox", listed, "Old"));
    MailIndex::build(key(root));
    open(root);
    while (model->hasMore()) {
        const qsizetype before = model->rows().size();
        model->loadMore();
        ASSERT_TRUE(waitUntil([&] { return model->rows().size() > before || !model->hasMore(); }));
    }
    ASSERT_EQ(model->rows().size(), listed);

    writeExport("Long", messages("Acc/Inbox", listed, "Old") + messages("Acc/Sent", 1, "New"));
    model->startIndex();
    ASSERT_TRUE(waitUntil([&] { return idle() && model->matchCount() == listed + 1; }, 60000));
    EXPECT_EQ(model->rows().size(), listed);
    EXPECT_TRUE(model->hasMore());
}

TEST_F(Indexing, AShortListGrowsWhileTheBuildRuns) {
    FakeClock clock;
    const QString root = writeExport("Short", messages("Acc/Inbox", 1200, "Msg"));
    QObject::connect(model.get(), &ArchiveModel::indexDoneChanged, model.get(),
                     [&] { clock.advanceSecs(3); });
    model->choose({root, "Short"}, false);
    ASSERT_TRUE(waitUntil([&] { return !model->rows().isEmpty() || !model->indexing(); }, 60000));
    EXPECT_TRUE(model->indexing()) << "the list was filled only at the end of the build";
    ASSERT_TRUE(waitUntil([&] { return idle(); }, 60000));
    EXPECT_EQ(model->rows().size(), 200);
    EXPECT_EQ(model->matchCount(), 1200);
}

TEST_F(Indexing, WithoutAnExportNothingStarts) {
    model->startIndex();
    EXPECT_FALSE(model->indexing());
    model->stopIndexFor("/anything");
    model->refreshStats();
    model->reload();
    model->loadMore();
    EXPECT_FALSE(model->searching());
    EXPECT_EQ(model->summary(), "");
    EXPECT_EQ(model->resultLine(), AT("ar.res.all", {{"n", "0"}}));
}

} // namespace
