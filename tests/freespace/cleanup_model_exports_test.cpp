/*
 * Checks the list of known exports, which is gathered from the history and from folders added by
 * hand, with moves and forgotten folders applied. Folders without a manifest drop out and the rest
 * are sorted newest first. knownExports() gives the list directly; refreshExports() and
 * followExports() have a worker make it and publish it through the event loop. Tests of the model
 * therefore wait for the workers and then process events, or wait for the signal.
 */
#include "freespace/CleanupModel.h"

#include "export/AddedExports.h"
#include "export/ExportLocationsRecord.h"
#include "foundation/History.h"
#include "foundation/Paths.h"
#include "platform/OffMain.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

namespace {

using Ref = CleanupModel::ExportRef;

class KnownExports : public HomeTest {
protected:
    // An export folder under the base folder, with its manifest.
    QString exportFolder(const QString& name) {
        // The closing slash is part of the root: the listed refs are compared with it.
        const QString root = testing_support::baseDir() + "/exports/" + name + "/";
        // A manifest with its header alone is enough for the folder to be listed.
        testing_support::writeFile(root + "MANIFEST.csv", "path,bytes,sha256,message_id\n");
        return root;
    }
    // One history line of an export written at `stamp`.
    void exported(const QString& stamp, const QString& root, const char* type = "export") {
        // The history line takes its time from this clock, which then stays at `stamp` until the
        // next call.
        clock.set(QDateTime::fromString(stamp, "yyyy-MM-dd HH:mm"));
        ASSERT_TRUE(History::append(type, "12", "Inbox", root));
    }
    void added(const QString& root) {
        // A folder that the history already names can still be added, as the next test does with
        // B.
        ASSERT_EQ(AddedExports::add(root, {}).kind, AddedExports::Result::Kind::added);
    }

    FakeClock clock;
};

TEST_F(KnownExports, NothingKnownListsNothing) {
    EXPECT_TRUE(CleanupModel::knownExports().isEmpty());
}

TEST_F(KnownExports, EachFolderOnceNewestFirstWithTheNewerHistoryTitle) {
    const QString a = exportFolder("A");
    const QString b = exportFolder("B");
    exported("2024-05-02 10:15", a);
    exported("2024-06-01 08:00", b, "exportBad");
    exported("2024-07-09 12:30", a);
    added(b); // also in the history: the history's title stays
    // A was exported in May and July and appears once, with July's title, ahead of B's June. B's
    // "exportBad" line counts as an export too.
    EXPECT_EQ(CleanupModel::knownExports(),
              (QList<Ref>{{a, "2024-07-09 12:30 · A"}, {b, "2024-06-01 08:00 · B"}}));
}

TEST_F(KnownExports, ThePresenceCheckAnswersOverWhatTheDiskTells) {
    const QString a = exportFolder("A");
    const QString b = exportFolder("B");
    const QString c = exportFolder("C");
    exported("2024-05-02 10:15", a);
    exported("2024-05-03 10:15", b);
    exported("2024-05-04 10:15", c);
    // A found gone is left out though its folder is back by now; B answered there; C unasked.
    const CleanupModel::Manifests manifests{{a, false}, {b, true}};
    const QList<Ref> listed{{c, "2024-05-04 10:15 · C"}, {b, "2024-05-03 10:15 · B"}};
    EXPECT_EQ(CleanupModel::knownExports(manifests), listed);
    CleanupModel model;
    model.followExports(manifests);
    // Both steps are needed: the worker makes the list, but exports() changes when its answer is
    // handled in the event loop.
    ASSERT_TRUE(platform::waitForWorkers(std::chrono::seconds(10)));
    QCoreApplication::processEvents();
    EXPECT_EQ(model.exports(), listed);
    model.refreshExports(); // the tab shown again: the same answers
    ASSERT_TRUE(platform::waitForWorkers(std::chrono::seconds(10)));
    QCoreApplication::processEvents();
    EXPECT_EQ(model.exports(), listed);
}

TEST_F(KnownExports, UnreadableForgottenAndEmptyRecordsAreLeftOut) {
    const QString kept = exportFolder("Kept");
    const QString forgotten = exportFolder("Forgotten");
    const QString gone = testing_support::baseDir() + "/exports/Gone/";
    // The folder itself exists, so it is the missing manifest that keeps it out.
    ASSERT_TRUE(QDir().mkpath(gone)); // no manifest
    exported("2024-05-02 10:15", kept);
    exported("2024-05-02 10:16", forgotten);
    exported("2024-05-02 10:17", gone);
    exported("2024-05-02 10:18", "");
    ASSERT_TRUE(ExportLocations::record("forget", forgotten));
    EXPECT_EQ(CleanupModel::knownExports(), (QList<Ref>{{kept, "2024-05-02 10:15 · Kept"}}));
    // The disk is asked at each call: the history line remains, yet the folder is no longer
    // listed.
    ASSERT_TRUE(QFile::remove(kept + "MANIFEST.csv"));
    EXPECT_TRUE(CleanupModel::knownExports().isEmpty());
}

TEST_F(KnownExports, AMovedFolderIsListedAtItsNewPlaceAndARootGetsItsSlash) {
    const QString old = testing_support::baseDir() + "/exports/Old/";
    const QString moved = exportFolder("Moved");
    // chopped(1) takes off the closing slash, while the move below is recorded with it. The root
    // must get its slash back before the move is looked up, or the two would not meet.
    exported("2024-05-02 10:15", old.chopped(1));
    ASSERT_TRUE(ExportLocations::record("move", old, moved));
    const QString bare = exportFolder("Bare");
    exported("2024-05-03 09:00", bare.chopped(1));
    // The moved export keeps the time of its history line but takes its name from the new folder.
    EXPECT_EQ(CleanupModel::knownExports(),
              (QList<Ref>{{bare, "2024-05-03 09:00 · Bare"}, {moved, "2024-05-02 10:15 · Moved"}}));
}

TEST_F(KnownExports, WithinOneMinuteTheGatheringOrderStays) {
    const QString first = exportFolder("First");
    const QString second = exportFolder("Second");
    const QString hand = exportFolder("Dovane-Export_2024-05-02_1015");
    const QString older = exportFolder("Dovane-Export_2023-01-01_0900");
    // Folders added by hand get their time from their name: "2024-05-02_1015" becomes 10:15, the
    // same minute as both history lines.
    added(hand);
    added(older);
    exported("2024-05-02 10:15", first);
    exported("2024-05-02 10:15", second);
    // On equal minutes the history comes before the folders added by hand, its latest line first,
    // although here those folders were added before it. The 2023 folder is last by its time.
    EXPECT_EQ(CleanupModel::knownExports(),
              (QList<Ref>{{second, "2024-05-02 10:15 · Second"},
                          {first, "2024-05-02 10:15 · First"},
                          {hand, "2024-05-02 10:15 · Dovane-Export_2024-05-02_1015"},
                          {older, "2023-01-01 09:00 · Dovane-Export_2023-01-01_0900"}}));
}

TEST_F(KnownExports, TheListPublishedKeepsTheChosenFolderInFront) {
    const QString a = exportFolder("A");
    exported("2024-05-02 10:15", a);
    CleanupModel model;
    QSignalSpy published(&model, &CleanupModel::exportsChanged);
    // wait() runs the event loop until a new signal arrives and returns false if none does in
    // time.
    const auto refreshed = [&] {
        model.refreshExports();
        return published.wait();
    };

    ASSERT_TRUE(refreshed());
    EXPECT_EQ(model.exports(), (QList<Ref>{{a, "2024-05-02 10:15 · A"}}));

    // This folder is in no record, has no manifest and bears an older date, yet it must come first
    // because it is the current one.
    const Ref chosen{testing_support::baseDir() + "/elsewhere/Z/", "2023-01-01 09:00 · Z"};
    model.setCurrent(chosen);
    ASSERT_TRUE(refreshed());
    EXPECT_EQ(model.exports(), (QList<Ref>{chosen, {a, "2024-05-02 10:15 · A"}}));

    ASSERT_TRUE(QFile::remove(a + "MANIFEST.csv"));
    ASSERT_TRUE(refreshed());
    // With A's manifest gone the chosen folder is left alone; it does not depend on anything else
    // being listed.
    EXPECT_EQ(model.exports(), QList<Ref>{chosen});
}

TEST_F(KnownExports, OnlyTheNewestRefreshIsPublished) {
    const QString a = exportFolder("A");
    exported("2024-05-02 10:15", a);
    CleanupModel model;
    QSignalSpy changed(&model, &CleanupModel::changed);
    // The event loop does not run between these calls, so none of the three answers can be handled
    // before the last refresh is asked for.
    model.refreshExports();
    model.refreshExports();
    model.refreshExports();
    ASSERT_TRUE(platform::waitForWorkers(std::chrono::seconds(10)));
    QCoreApplication::processEvents(); // every answer arrives; the older ones are dropped
    // Counts `changed`, so an older answer that got through would show even if its list were the
    // same.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model.exports().size(), 1);
}

TEST_F(KnownExports, FollowingTellsWhenTheFoldersListedCameOrWent) {
    const QString a = exportFolder("A");
    exported("2024-05-02 10:15", a);
    // No record names this place, so while the folder is here the export is not listed at all.
    const QString aside = testing_support::baseDir() + "/exports/Aside";
    CleanupModel model;
    QSignalSpy told(&model, &CleanupModel::exportsCameOrWent);
    const struct {
        const char* name;
        std::function<void()> change;
        bool follow; // else a plain refresh, which never tells
        int told;
    } steps[] = {
        {"the first listing", [] {}, true, 1},
        {"nothing changed", [] {}, true, 1},
        {"moved away, listed by a refresh",
         [&] { EXPECT_TRUE(QDir().rename(a.chopped(1), aside)); }, false, 1},
        {"still away", [] {}, true, 1},
        {"moved back", [&] { EXPECT_TRUE(QDir().rename(aside, a.chopped(1))); }, true, 2},
    };
    // The steps share one model and the counts add up, so their order matters. The comparison is
    // with the last list, whoever made it: the refresh already dropped A, so "still away" tells
    // nothing, and "moved back" brings the count to 2.
    for (const auto& step : steps) {
        step.change();
        // The empty map gives no presence answers, so the disk decides in each step.
        step.follow ? model.followExports({}) : model.refreshExports();
        ASSERT_TRUE(platform::waitForWorkers(std::chrono::seconds(10))) << step.name;
        QCoreApplication::processEvents();
        EXPECT_EQ(told.count(), step.told) << step.name;
    }
    EXPECT_EQ(model.exports(), (QList<Ref>{{a, "2024-05-02 10:15 · A"}}));
}

} // namespace
