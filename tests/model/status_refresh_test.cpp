/*
 * Checks how a status refresh gathers its parts: saved settings, the config, the history, export
 * folders added by hand and the scheduling agent. The history is read off the window's thread, and
 * the last and earlier exports are built from it together with the recorded moves and forgotten
 * folders; manifests of added folders come later still. Tests write these sources first, refresh
 * and wait, then compare. Until a new read is in, the model keeps showing the old one.
 */
#include "engine/Scheduler.h"
#include "export/ExportLocationsRecord.h"
#include "foundation/State.h"
#include "platform/PropertyList.h"
#include "tests/model/StatusFixture.h"

#include <QSignalSpy>

namespace {

// Writes the last export as the program's settings hold it. The destination and the good result
// are fixed; tests vary the date, count and root.
void recordLastExport(const QString& at, const QString& count, const QString& root) {
    State::set("lastExportAt", at);
    State::set("lastExportCount", count);
    State::set("lastExportDest", "USB");
    State::set("lastExportRoot", root);
    State::set("lastExportOk", "1");
}

QStringList rootsOf(const QList<ExportInfo>& list) {
    QStringList roots;
    for (const ExportInfo& e : list)
        roots.append(e.root);
    return roots;
}

} // namespace

TEST_F(StatusTest, SettingsAndConfigMakeTheLabelingStatus) {
    State::set("firstRun", "2026-01-02 10:00");
    State::set("lastScan", "2026-03-13 08:00");
    State::set("lastAuto", "2026-03-14 09:00");
    State::set("lastSkipReason", "busy");
    Paths::ensure();
    testing_support::writeFile(Paths::config(), "D\t1\tWork\tInbox\tWork\t1\t5\t\t1\n"
                                                "D\t2\tWork\tSent\tSent\t0\t5\t\t1\n");
    Model model;
    ASSERT_TRUE(refresh(model));
    const Model::StatusInfo s = model.health()->status();
    EXPECT_EQ(s.firstRun, "2026-01-02 10:00");
    EXPECT_EQ(s.lastScan, "2026-03-13 08:00");
    EXPECT_EQ(s.lastAuto, "2026-03-14 09:00");
    EXPECT_EQ(s.skipReason, "busy");
    EXPECT_EQ(s.categories, model.health()->configRows().size());
    EXPECT_EQ(s.categories, 2);
    EXPECT_EQ(s.pending, 1);
    // No agent is installed in this test, so the schedule is reported as off.
    EXPECT_EQ(s.sched, Sched::off);
    // The refresh kept the stamp of the files it read: a reload finds nothing new.
    QSignalSpy reread(model.health(), &HealthFlow::eventsChanged);
    model.health()->reloadIfChangedOnDisk();
    EXPECT_EQ(reread.count(), 0);
}

TEST_F(StatusTest, HistoryIsReadOffTheWindowThreadAndOnlyTheLatestReadIsTaken) {
    exportEvent("2026-03-01 10:00", "export", "3", "/e/A/");
    Model model;
    ASSERT_TRUE(refresh(model));
    ASSERT_EQ(model.health()->events().size(), 1);
    // Gathers the number of events at each signal, so a read that was shown in between would leave
    // an extra entry.
    QList<qsizetype> shown;
    QObject::connect(model.health(), &HealthFlow::eventsChanged,
                     [&] { shown.append(model.health()->events().size()); });

    exportEvent("2026-03-02 10:00", "export", "4", "/e/B/");
    model.health()->refreshStatus();
    // The file is not read on this thread: what was read before holds until the answer.
    EXPECT_TRUE(model.health()->eventsReading());
    EXPECT_EQ(model.health()->events().size(), 1);
    EXPECT_EQ(model.exports()->lastExport().root, "/e/A/");

    // Added between the two refreshes, so the history has three lines when the second read is
    // asked for.
    exportEvent("2026-03-03 10:00", "export", "5", "/e/C/");
    model.health()->refreshStatus(); // overtakes the first read
    QString lastSeen;
    // Runs once the newest read is in, by which time the list of exports has been rebuilt as well.
    model.health()->whenEventsRead([&] { lastSeen = model.exports()->lastExport().root; });
    EXPECT_TRUE(lastSeen.isEmpty());
    ASSERT_TRUE(waitFor([&] { return !model.health()->statusRefreshing(); }));
    EXPECT_EQ(shown, QList<qsizetype>{3}) << "the overtaken read is never shown";
    EXPECT_EQ(lastSeen, "/e/C/");
    // The newest export, /e/C/, is the last one and is left out here; the others follow from new
    // to old.
    EXPECT_EQ(rootsOf(model.exports()->earlierExports()), (QStringList{"/e/B/", "/e/A/"}));

    // With nothing being read, a wait ends at once.
    bool ran = false;
    model.health()->whenEventsRead([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST_F(StatusTest, LastExportCountReadsOnlyDecimalNumbers) {
    // A leading plus is accepted. Text that is not wholly a number, such as "12x", counts as 0 and
    // does not hide the export.
    const QList<std::pair<QString, int>> cases{
        {"12", 12}, {"+12", 12}, {"", 0}, {"abc", 0}, {"12x", 0}};
    for (const auto& [text, count] : cases) {
        recordLastExport("2026-03-10 10:00", text, "/e/Last");
        Model model;
        ASSERT_TRUE(refresh(model));
        EXPECT_EQ(model.exports()->lastExport(),
                  (ExportInfo{"2026-03-10 10:00", count, "USB", "/e/Last/", true, {}}))
            << text.toStdString();
    }
}

TEST_F(StatusTest, LastExportFollowsMovesAndIsNotRepeatedAmongEarlierOnes) {
    recordLastExport("2026-03-10 10:00", "4", "/e/Old");
    // The move is written with a slash after the old folder, the last export without one; they
    // must still match.
    ExportLocations::record("move", "/e/Old/", "/e/New");
    exportEvent("2026-03-01 10:00", "export", "9", "/e/Other/");
    exportEvent("2026-03-10 10:00", "export", "4", "/e/Old", "Work");
    Model model;
    ASSERT_TRUE(refresh(model));
    EXPECT_EQ(model.exports()->lastExport().root, "/e/New/");
    // The history's entry for /e/Old follows the move too. It then names the same folder as the
    // last export and drops out.
    EXPECT_EQ(rootsOf(model.exports()->earlierExports()), QStringList{"/e/Other/"});
}

// Each folder appears once, with its newest export: /e/A and /e/A/ are the same, so the March
// entry with 7 messages replaces the January one. "exportBad" marks the result as not good, and
// "Work, Old , " becomes two names, trimmed and without the empty third. The scan and the export
// without a root are newer still but are passed over.
TEST_F(StatusTest, WithoutRecordedExportTheNewestOfTheHistoryIsTheLast) {
    exportEvent("2026-01-01 10:00", "export", "3", "/e/A", "Work");
    exportEvent("2026-02-01 10:00", "export", "5", "/e/B/", "Home");
    exportEvent("2026-03-01 10:00", "exportBad", "7", "/e/A/", "Work, Old , ");
    historyLine({"2026-03-02 10:00", "scan", "1", "2"});
    exportEvent("2026-03-03 10:00", "export", "1", "");
    Model model;
    ASSERT_TRUE(refresh(model));
    EXPECT_EQ(model.exports()->lastExport(),
              (ExportInfo{"2026-03-01 10:00", 7, "Documents", "/e/A/", false, {"Work", "Old"}}));
    EXPECT_EQ(model.exports()->earlierExports(),
              (QList<ExportInfo>{{"2026-02-01 10:00", 5, "Documents", "/e/B/", true, {"Home"}}}));
}

TEST_F(StatusTest, ForgottenLastExportGivesWayToTheHistory) {
    recordLastExport("2026-03-10 10:00", "4", "/e/Gone/");
    ExportLocations::record("forget", "/e/Gone");
    Model model;
    ASSERT_TRUE(refresh(model));
    // With no history to fall back on, the last export is an empty value, not the forgotten one.
    EXPECT_EQ(model.exports()->lastExport(), ExportInfo{});
    EXPECT_TRUE(model.exports()->allExports().isEmpty());

    // The newest event names the forgotten folder again; it is skipped here too, so the older
    // /e/Kept/ becomes the last.
    exportEvent("2026-03-10 10:00", "export", "4", "/e/Gone/");
    exportEvent("2026-02-10 10:00", "export", "2", "/e/Kept/");
    ASSERT_TRUE(refresh(model));
    EXPECT_EQ(model.exports()->lastExport().root, "/e/Kept/");
    EXPECT_TRUE(model.exports()->earlierExports().isEmpty());
}

TEST_F(StatusTest, AddedFoldersFallInByTheirDate) {
    const QString added = exportFolder("Dovane-Export_2024-05-02_1015", 0, 2);
    const QString twin = exportFolder("Twin", 0, 1);
    // This folder is both in the history and among the added ones. It must be listed once, at its
    // date in the history.
    exportEvent("2023-01-01 10:00", "export", "1", twin);
    exportEvent("2024-01-01 10:00", "export", "1", "/e/Oldest/");
    exportEvent("2024-09-01 10:00", "export", "1", "/e/Newer/");
    exportEvent("2025-01-01 10:00", "export", "1", "/e/Newest/");
    Paths::ensure();
    testing_support::writeFile(
        Paths::addedExports(),
        (added + "\t2026-03-14 09:30\n" + twin + "\t2026-03-14 09:30\n").toUtf8());
    Model model;
    // What the refresh shows once the history is read, before the added folders' manifests.
    QStringList atFirst;
    const auto refreshSeeingFirst = [&] {
        model.health()->refreshStatus();
        // Asked after refreshStatus(), because with nothing being read the callback would run at
        // once and see the old list.
        model.health()->whenEventsRead(
            [&] { atFirst = rootsOf(model.exports()->earlierExports()); });
        // The refresh counts as running until the added folders' manifests are in, so this wait
        // outlasts the callback above.
        return waitFor([&] { return !model.health()->statusRefreshing(); });
    };
    ASSERT_TRUE(refreshSeeingFirst());
    EXPECT_EQ(model.exports()->lastExport().root, "/e/Newest/");
    // Their manifests are read off the main thread: at first only the history's folders.
    EXPECT_EQ(atFirst, (QStringList{"/e/Newer/", "/e/Oldest/", twin}));
    EXPECT_EQ(rootsOf(model.exports()->earlierExports()),
              (QStringList{"/e/Newer/", added, "/e/Oldest/", twin}));
    // The date is the one in the folder's name, 2024-05-02 10:15, not the time it was added in
    // 2026. That places it between September and January 2024.
    EXPECT_EQ(model.exports()->earlierExports()[1],
              (ExportInfo{"2024-05-02 10:15", 2, "exports", added, true, {}}));

    // A later refresh keeps them shown while their manifests are read again.
    ASSERT_TRUE(refreshSeeingFirst());
    EXPECT_EQ(atFirst, (QStringList{"/e/Newer/", added, "/e/Oldest/", twin}));
    EXPECT_EQ(rootsOf(model.exports()->earlierExports()),
              (QStringList{"/e/Newer/", added, "/e/Oldest/", twin}));
}

TEST_F(StatusTest, AgentRemovedByHandKeepsTheChosenSchedule) {
    ASSERT_TRUE(Scheduler::install(Sched::h1));
    Model model;
    ASSERT_TRUE(refresh(model));
    EXPECT_EQ(model.health()->status().sched, Sched::h1);
    EXPECT_EQ(model.automation()->schedule(), Sched::h1);
    // Removes the agent's file behind the model's back, as a user could by hand.
    ASSERT_TRUE(QFile::remove(Scheduler::plistPath()));
    ASSERT_TRUE(refresh(model));
    EXPECT_EQ(model.health()->status().sched, Sched::off);
    // The status reports what is installed, while the automation page keeps what was chosen, so
    // the two may differ.
    EXPECT_EQ(model.automation()->schedule(), Sched::h1);
}

TEST_F(StatusTest, AgentMigrationRunsAtTheFirstRefreshOnly) {
    const auto legacy = Scheduler::dictionary(Sched::off);
    ASSERT_TRUE(legacy);
    // The old agent's file only has to be a valid property list, so it is made from the dictionary
    // for the schedule "off".
    const QByteArray xml = platform::PropertyList::toXml(*legacy).value();
    testing_support::writeFile(Scheduler::legacyPlistPath(), xml);
    Model model;
    ASSERT_TRUE(refresh(model));
    ASSERT_EQ(services.callsOf("bootout").size(), 1); // the legacy agent, once
    EXPECT_TRUE(services.callsOf("bootout")[0].join(' ').contains(Scheduler::legacyLabel()));
    EXPECT_FALSE(QFile::exists(Scheduler::legacyPlistPath()));
    // Puts the same file back. The second refresh of this model leaves it there, which shows that
    // the migration is not repeated.
    testing_support::writeFile(Scheduler::legacyPlistPath(), xml);
    ASSERT_TRUE(refresh(model));
    EXPECT_TRUE(QFile::exists(Scheduler::legacyPlistPath()));
}
