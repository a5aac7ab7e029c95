/*
 * Checks how stored history events turn into the rows a history list shows. A table pairs an event
 * with the full row expected, or with none, and one parameterized test compares the two field by
 * field. The later tests check that kindOf, given only an event's type and first field, agrees
 * with rowOf, that historyRows gives the rows in reverse input order with the dropped events left
 * out, and that a folder path is revealed only when the caller's existence test accepts it. That
 * existence test is a lookup in a set, so no folder has to be created.
 */
#include "model/HistoryRows.h"
#include "platform/HomeFolderDouble.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

using namespace HistoryRows;

// The folders the reveal-path test finds.
HistoryRows::Exists existing(const QSet<QString>& folders) {
    // The lambda holds its own copy of the set, so it stays usable after the caller's temporary
    // set is gone. The match is on the exact string: "/home/ana/Exports/E1/" is found, the same
    // path without its last slash is not.
    return [folders](const QString& path) { return folders.contains(path); };
}

// One event and the row it must give. The name becomes part of the generated test's name, so it
// has to be unique and made of letters, digits and underscores only.
struct RowCase {
    const char* name;
    HistoryEvent event;
    std::optional<HistRow> row; // none: the event gives no row
};

class RowOfEvent : public ::testing::TestWithParam<RowCase> {
protected:
    // The expected places are written for this home folder: a path below it is shown as
    // "~/Exports/E1/", while "/media/usb/E/" stays as it is.
    platform::HomeFolderDouble home{"/home/ana"};
};

TEST_P(RowOfEvent, KindTextOutcomeStatusAndPlace) {
    // The same single folder exists for every case, so only exportWhoseFolderExists expects a
    // reveal path; exportWhoseFolderIsGone names another folder and expects an empty one.
    const std::optional<HistRow> row = rowOf(GetParam().event, existing({"/home/ana/Exports/E1/"}));
    // A mismatch has to end the test here, because the lines below dereference both optionals.
    ASSERT_EQ(row.has_value(), GetParam().row.has_value());
    if (!row) return;
    const HistRow& want = *GetParam().row;
    EXPECT_EQ(row->ts, want.ts);
    EXPECT_EQ(row->kind, want.kind);
    EXPECT_EQ(row->text.toStdString(), want.text.toStdString());
    EXPECT_EQ(row->ok, want.ok);
    EXPECT_EQ(row->status, want.status);
    EXPECT_EQ(row->loc, want.loc);
    EXPECT_EQ(row->revealPath, want.revealPath);
    EXPECT_EQ(row->acc, want.acc);
}

// Shared by the table's events and its expected rows, so a row has to carry its event's stamp
// unchanged.
const QString ts = QStringLiteral("2026-03-01 10:00");

// The status comes before the place here but after the reveal path in HistRow. Cases that leave
// out the last three arguments expect those fields to be empty.
HistRow row(int kind, const char* text, bool ok, int status, const char* loc = "",
            const char* reveal = "", const char* acc = "") {
    return HistRow{ts,
                   kind,
                   QString::fromUtf8(text),
                   ok,
                   QString::fromUtf8(loc),
                   QString::fromUtf8(reveal),
                   status,
                   QString::fromUtf8(acc)};
}

// An event is written as stamp, type and up to four fields. For an export the third is the folder
// and the second the destination, shown when the folder is empty. For cleanup and restore the
// second is a count that decides the outcome: "2" and "-1" expect a row that is not ok and
// interrupted, while "", "0" and "abc" expect a finished one. A canceled event goes by its first
// field: "scan", "apply" and "cleanup" give a row, "export" and an empty field do not.
INSTANTIATE_TEST_SUITE_P(
    Table, RowOfEvent,
    ::testing::Values(
        RowCase{"applyLiteralCount",
                {ts, "apply", "1200", "", "", "Work, Home"},
                row(labeling, "1200 messages labeled", true, finished, "", "", "Work, Home")},
        RowCase{"autoNone",
                {ts, "auto", "0", ""},
                row(labeling, "No new messages to label", true, finished)},
        RowCase{"autoSome",
                {ts, "auto", "7", ""},
                row(labeling, "7 new messages labeled automatically", true, finished)},
        RowCase{"labelRename",
                {ts, "labelRename", "Old", "New"},
                row(labeling, "Label renamed: Old → New", true, finished)},
        RowCase{"labelRemove",
                {ts, "labelRemove", "Bills", "12"},
                row(labeling, "Label “Bills” removed from 12 messages", true, finished)},
        RowCase{"labelMerge",
                {ts, "labelMerge", "A", "B"},
                row(labeling, "Label “A” merged into “B”", true, finished)},
        RowCase{
            "scan", {ts, "scan", "40", ""}, row(scan, "Scan: 40 folders found", true, finished)},
        RowCase{"canceledScan",
                {ts, "canceled", "scan", ""},
                row(scan, "Scan canceled", false, canceled)},
        RowCase{"canceledApply",
                {ts, "canceled", "apply", ""},
                row(labeling, "Labeling canceled", false, canceled)},
        RowCase{"canceledCleanup",
                {ts, "canceled", "cleanup", ""},
                row(freeSpace, "Free space canceled", false, canceled)},
        RowCase{"canceledExportGivesNoRow", {ts, "canceled", "export", ""}, std::nullopt},
        RowCase{"canceledNothingGivesNoRow", {ts, "canceled", "", ""}, std::nullopt},
        RowCase{"exportWhoseFolderExists",
                {ts, "export", "9", "Documents", "/home/ana/Exports/E1/", "Work"},
                row(exportKind, "9 messages exported and verified", true, noStatus, "~/Exports/E1/",
                    "/home/ana/Exports/E1/", "Work")},
        RowCase{
            "exportWhoseFolderIsGone",
            {ts, "export", "9", "Documents", "/home/ana/Exports/Gone/"},
            row(exportKind, "9 messages exported and verified", true, noStatus, "~/Exports/Gone/")},
        RowCase{
            "exportWithoutFolderShowsItsDestination",
            {ts, "export", "9", "USB \"Backup\"", ""},
            row(exportKind, "9 messages exported and verified", true, noStatus, "USB \"Backup\"")},
        RowCase{
            "exportBad",
            {ts, "exportBad", "4", "Documents", "/media/usb/E/"},
            row(exportKind, "Export with problems (4 messages)", false, noStatus, "/media/usb/E/")},
        RowCase{"cleanupWithoutSecondCount",
                {ts, "cleanup", "30", ""},
                row(freeSpace,
                    "Messages moved out of Outlook, with verified copies kept in the export: 30",
                    true, finished)},
        RowCase{"cleanupNothingLeft",
                {ts, "cleanup", "30", "0"},
                row(freeSpace,
                    "Messages moved out of Outlook, with verified copies kept in the export: 30",
                    true, finished)},
        RowCase{"cleanupSomeLeft",
                {ts, "cleanup", "30", "2"},
                row(freeSpace,
                    "Messages moved out of Outlook, with verified copies kept in the export: 30",
                    false, interrupted)},
        RowCase{"cleanupWordIsNoCount",
                {ts, "cleanup", "30", "abc"},
                row(freeSpace,
                    "Messages moved out of Outlook, with verified copies kept in the export: 30",
                    true, finished)},
        RowCase{"restoreSomeLeft",
                {ts, "restore", "5", "-1"},
                row(freeSpace, "Messages restored to Outlook: 5", false, interrupted)},
        RowCase{"warnWithText",
                {ts, "warn", "folder-gone", "Inbox/Old"},
                row(warning,
                    "“Inbox/Old” was not found in Outlook (moved, renamed or deleted). "
                    "(error code: DV-115)",
                    false, noStatus)},
        RowCase{"warnWithoutTextGivesNoRow", {ts, "warn", "strange", "x"}, std::nullopt},
        RowCase{"purgeGivesNoRow", {ts, "purge", "3", "1"}, std::nullopt},
        RowCase{"unknownTypeGivesNoRow", {ts, "move", "1", ""}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Crosses 14 types with 9 first fields, 126 pairs, among them the values that decide for canceled
// and warn events. If kindOf answered where rowOf gives nothing, an index built on it would hold
// events that have no row to show.
TEST(HistoryRows, KindOfAgreesWithTheRowsKept) {
    // The index of a long history keeps an event by its kind alone.
    for (const char* type :
         {"apply", "auto", "scan", "export", "exportBad", "warn", "canceled", "cleanup", "restore",
          "purge", "labelRename", "labelRemove", "labelMerge", "other"})
        for (const char* a :
             {"", "0", "scan", "apply", "cleanup", "export", "folder-gone", "gap", "x"}) {
            // kindOf is not given the remaining fields, so they are held fixed.
            const HistoryEvent e(ts, type, a, "b", "/x/", "acc");
            const std::optional<HistRow> row = rowOf(e);
            const std::optional<int> kind = kindOf(e.type, e.a);
            ASSERT_EQ(kind.has_value(), row.has_value()) << type << " " << a;
            if (row) EXPECT_EQ(*kind, row->kind) << type << " " << a;
        }
}

// The stamps are out of order: sorted by time, 2026-03-09 would lead, but the last event of the
// list, 2026-03-02, has to come first.
TEST(HistoryRows, NewestFirstInReverseFileOrderWithoutSortingStamps) {
    const QList<HistoryEvent> events = {
        {"2026-03-05 10:00", "apply", "1", ""},
        {"2026-03-01 10:00", "purge", "1", "1"}, // dropped
        {"2026-03-09 10:00", "scan", "2", ""},
        {"2026-03-02 10:00", "auto", "3", ""},
    };
    QStringList order;
    for (const HistRow& r : historyRows(events))
        order << r.ts;
    EXPECT_EQ(order, (QStringList{"2026-03-02 10:00", "2026-03-09 10:00", "2026-03-05 10:00"}));
    EXPECT_TRUE(historyRows({}).isEmpty());
}

// When no existence test is passed, even an export with a folder must leave the reveal path empty.
// With a test that accepts the folder, the path comes back as stored.
TEST(HistoryRows, WithoutTheTestNothingIsRevealed) {
    const HistoryEvent e(ts, "export", "1", "Documents", "/anything/");
    EXPECT_EQ(rowOf(e)->revealPath, "");
    EXPECT_EQ(rowOf(e, existing({"/anything/"}))->revealPath, "/anything/");
}

} // namespace
