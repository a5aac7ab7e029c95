/*
 * Drives moving, deleting, relocating, ignoring and opening of exports through the model, with
 * doubles for the chooser, the alerts, keep-awake, the volumes and the file manager. A move asks
 * for the folder, then for consent, then works; a deletion checks the export first, then asks,
 * then deletes. The busy text keeps a second job from starting. Results arrive later, so the tests
 * wait for idle or for a certain state before they look at texts, settings and files.
 */
#include "engine/Awake.h"
#include "export/ExportAdmin.h"
#include "foundation/ExportLocations.h"
#include "foundation/State.h"
#include "model/HistoryRows.h"
#include "platform/AlertsDouble.h"
#include "platform/KeepAwakeDouble.h"
#include "platform/OpenPanelDouble.h"
#include "platform/VolumeFactsDouble.h"
#include "platform/WorkspaceDouble.h"
#include "tests/model/StatusFixture.h"

using testing_support::baseDir;

namespace {

// An alert with a scripted answer is answered at once; without one it stays in pending until the
// test calls answer. The doubles are members, so they outlive the Model that a test builds.
class ExportAdminModelTest : public StatusTest {
protected:
    static constexpr qint64 kRoom = 1'000'000'000'000;
    // The test's folders are one volume with room; a test mounts another where it needs one.
    ExportAdminModelTest() { volumes.mount(baseDir(), {kRoom, QStringLiteral("ext4")}); }

    // An export folder of `files` files in all (the manifest included).
    static ExportInfo exportAt(const QString& path, int files = 3) {
        // Counting starts at 1 because the manifest is one of the files: 3 gives 1.eml, 2.eml and
        // the manifest.
        for (int i = 1; i < files; ++i)
            testing_support::writeFile(path + "/Work/" + QString::number(i) + ".eml", "x");
        testing_support::writeFile(path + "/MANIFEST.csv", "path,bytes,sha256\n");
        // The count leaves out the manifest, so 3 files make 2 messages. The root of a folder ends
        // in a slash; that of a packed export does not.
        return {"2026-03-01 10:00", files - 1, "Documents", path + "/", true, {}};
    }
    // The settings of a last export of two messages at `root`, as an export run leaves them.
    static void lastExportIs(const QString& at, const QString& root) {
        for (const auto& [key, value] :
             QList<std::pair<QString, QString>>{{"lastExportAt", at},
                                                {"lastExportCount", "2"},
                                                {"lastExportDest", "Documents"},
                                                {"lastExportRoot", root},
                                                {"lastExportOk", "1"}})
            State::set(key, value);
    }
    static QString folder(const QString& path) {
        // EXPECT and not ASSERT, since ASSERT returns without a value and does not compile in a
        // function that has to return one.
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }

    // Every busy text the model shows, in order, "-" for idle.
    void recordBusy(Model& model) {
        // The connection has no context object and lasts as long as its sender. That is fine while
        // the Model is local to the test, because busy belongs to the fixture and goes later.
        QObject::connect(model.exports(), &KnownExports::exportAdminBusyChanged, [this, &model] {
            busy.append(model.exports()->exportAdminBusy().value_or("-"));
        });
    }
    bool idle(Model& model) {
        // Waits for both ends of a job: a test that looked as soon as the busy text was gone could
        // still find the keep-awake hold in place.
        return waitFor([&] { return !model.exports()->exportAdminBusy() && awake.held() == 0; });
    }

    platform::OpenPanelDouble panel;
    platform::AlertsDouble alerts;
    platform::KeepAwakeDouble awake;
    platform::VolumeFactsDouble volumes;
    QStringList busy;
};

TEST_F(ExportAdminModelTest, OfferedOutsideTheStandardMode) {
    Model model;
    for (const auto& [mode, offered] : QList<std::pair<AppMode, bool>>{
             {AppMode::standard, false}, {AppMode::advanced, true}, {AppMode::pro, true}}) {
        model.setMode(mode);
        EXPECT_EQ(model.exports()->canAdminExports(), offered);
        // Read by name as well, since an unknown property gives an invalid QVariant, which would
        // turn up as false in the advanced and pro modes.
        EXPECT_EQ(model.exports()->property("canAdminExports").toBool(), offered);
    }
}

TEST_F(ExportAdminModelTest, MoveOnOneVolumeShowsOnlyTheStartAndTheNotice) {
    // The destination shares the volume of the export.
    const ExportInfo e = exportAt(baseDir() + "/e/Export");
    const QString dest = folder(baseDir() + "/disk");
    panel.answer = dest;
    // The first value is the index of the button pressed, here 0 for "Move"; the second is the
    // text typed, which a move does not ask for.
    alerts.script.push_back({0, {}});
    Model model;
    model.setErrorText("old error");
    // Connected before the move, because the first busy text is set while moveExport is still
    // running.
    recordBusy(model);

    model.exports()->moveExport(e);

    // Chooser and alert are answered by the time moveExport returns, so the requests, the cleared
    // error and the keep-awake hold can be looked at without waiting.
    ASSERT_EQ(panel.requests.size(), 1);
    EXPECT_EQ(panel.requests[0].message,
              "Choose the folder to move this export into. It keeps its name.");
    EXPECT_EQ(panel.requests[0].prompt, "Move here");
    EXPECT_TRUE(panel.requests[0].createFolders);
    EXPECT_FALSE(panel.requests[0].files);
    ASSERT_EQ(alerts.shown.size(), 1);
    EXPECT_EQ(alerts.shown[0].title, "Move “Export”?");
    EXPECT_TRUE(alerts.shown[0].text.startsWith("Dovane will move it into “" + dest + "”."));
    EXPECT_EQ(alerts.shown[0].buttons, (QStringList{"Move", "Cancel"}));
    EXPECT_EQ(model.errorText(), std::nullopt);
    EXPECT_EQ(awake.reasons(), QStringList{"Mutare export Dovane"});

    ASSERT_TRUE(idle(model));
    // No file counts come in between, as they do when the destination is on another volume.
    EXPECT_EQ(busy, (QStringList{"Moving “Export”…", "-"}));
    EXPECT_EQ(model.message(), "“Export” was moved to " + dest + ".");
    EXPECT_EQ(model.errorText(), std::nullopt);
    // The old root leads to the new place, so whatever still names the old one can find the
    // export.
    EXPECT_EQ(ExportLocations::current(e.root), dest + "/Export/");
    EXPECT_FALSE(Awake::active());
}

TEST_F(ExportAdminModelTest, MoveToAnotherVolumeShowsTheCounts) {
    // This folder lies inside baseDir, which is mounted too, so the deeper mount has to win for it
    // to count as another volume.
    volumes.mount(baseDir() + "/usb", {kRoom, QStringLiteral("msdos")});
    const ExportInfo e = exportAt(baseDir() + "/e/Export", 120);
    panel.answer = folder(baseDir() + "/usb");
    alerts.script.push_back({0, {}});
    Model model;
    recordBusy(model);
    model.exports()->moveExport(e);
    ASSERT_TRUE(idle(model));
    // A count is shown after every 50 files and at the end: 120 files give 50, 100 and 120. The
    // manifest is one of the 120.
    EXPECT_EQ(busy, (QStringList{"Moving “Export”…", "Moving “Export”: 50 of 120 files…",
                                 "Moving “Export”: 100 of 120 files…",
                                 "Moving “Export”: 120 of 120 files…", "-"}));
    EXPECT_EQ(model.message(), "“Export” was moved to " + baseDir() + "/usb.");
    EXPECT_EQ(ExportAdmin::filesOf(baseDir() + "/usb/Export").size(), 120);
}

TEST_F(ExportAdminModelTest, MoveFailureShowsItsTextAndEndsKeepAwake) {
    const ExportInfo e = exportAt(baseDir() + "/e/Export");
    // The destination lies inside the export that is to be moved.
    panel.answer = baseDir() + "/e/Export/Work";
    alerts.script.push_back({0, {}});
    Model model;
    model.exports()->moveExport(e);
    ASSERT_TRUE(idle(model));
    EXPECT_EQ(model.errorText(), "An export cannot be moved into itself.");
    EXPECT_EQ(model.message(), std::nullopt);
    // One hold was taken, and idle has seen it released, so a failed move must give it back just
    // as a finished one does.
    EXPECT_EQ(awake.reasons().size(), 1);
}

TEST_F(ExportAdminModelTest, CancellingTheChooserOrTheAlertChangesNothing) {
    const ExportInfo e = exportAt(baseDir() + "/e/Export");
    Model model;
    model.setMessage("earlier notice");
    model.setErrorText("earlier error");

    // The panel has no answer yet, which stands for a cancelled chooser; the move has to end
    // there, before its alert.
    model.exports()->moveExport(e); // the chooser is cancelled
    EXPECT_TRUE(alerts.shown.isEmpty());

    panel.answer = folder(baseDir() + "/disk");
    alerts.script.push_back({1, {}}); // "Cancel"
    model.exports()->moveExport(e);
    alerts.script.push_back({-1, {}}); // closed
    model.exports()->moveExport(e);

    // Three attempts but two alerts, since the first ended at the chooser.
    EXPECT_EQ(alerts.shown.size(), 2);
    // A move clears the earlier notices only once it is confirmed, unlike a deletion, which clears
    // them as it starts.
    EXPECT_EQ(model.message(), "earlier notice");
    EXPECT_EQ(model.errorText(), "earlier error");
    EXPECT_EQ(model.exports()->exportAdminBusy(), std::nullopt);
    EXPECT_TRUE(awake.reasons().isEmpty());
    EXPECT_TRUE(QFile::exists(e.root + "MANIFEST.csv"));
}

TEST_F(ExportAdminModelTest, NothingStartsWhileBusyOrWhileFreeSpaceWorks) {
    const ExportInfo e = exportAt(baseDir() + "/e/Export");
    panel.answer = folder(baseDir() + "/disk");
    Model model;
    model.setMessage("earlier notice");
    model.setErrorText("earlier error");
    model.exports()->deleteExport(e); // its check runs, then its alert stays open
    // The busy text is set before deleteExport returns; that is what turns away the two calls
    // below.
    EXPECT_EQ(model.exports()->exportAdminBusy(), "Checking “Export”…");
    model.exports()->moveExport(e);
    model.exports()->deleteExport(e);
    EXPECT_TRUE(panel.requests.isEmpty());
    ASSERT_TRUE(waitFor([&] { return alerts.pending.size() == 1; }));
    // The second deletion was dropped, not queued: it leaves no alert of its own.
    EXPECT_EQ(alerts.shown.size(), 1);

    alerts.answer({1, {}}); // cancelled: nothing was deleted, the notices stay cleared
    EXPECT_EQ(model.message(), std::nullopt);
    EXPECT_EQ(model.errorText(), std::nullopt);
    EXPECT_TRUE(awake.reasons().isEmpty());
    // A running clean-up refuses the move with a text, whereas the calls turned away by the busy
    // text above left errorText empty.
    model.cleanup()->setBusy(true);
    model.exports()->moveExport(e);
    EXPECT_TRUE(panel.requests.isEmpty());
    EXPECT_EQ(model.errorText(), model.t("err.cleanupBusy"));
    EXPECT_TRUE(QFile::exists(e.root + "MANIFEST.csv"));
    EXPECT_EQ(model.exports()->exportAdminBusy(), std::nullopt);
}

TEST_F(ExportAdminModelTest, AConfirmedDeleteWaitsForNoOtherJob) {
    const ExportInfo e = exportAt(baseDir() + "/e/Export");
    Model model;
    model.exports()->deleteExport(e);
    ASSERT_TRUE(waitFor([&] { return alerts.pending.size() == 1; }));
    // The busy text is free while the alert is open, so another job can begin in that time. The
    // deletion therefore has to look again after the answer.
    model.exports()->setExportAdminBusy("Moving “Other”…"); // begun while the alert was open
    // Button and name are both right, so only the other job stands in the way.
    alerts.answer({0, "Export"});
    // The other job's text must survive; clearing it would let a further job start beside that
    // one.
    EXPECT_EQ(model.exports()->exportAdminBusy(), "Moving “Other”…");
    EXPECT_TRUE(awake.reasons().isEmpty());
    EXPECT_TRUE(QFile::exists(e.root + "MANIFEST.csv"));
}

TEST_F(ExportAdminModelTest, DeleteAsksForTheTypedNameTrimmed) {
    // 1,000 messages of one byte and a manifest of 18 bytes make 1,018 bytes, shown as 1 KB. The
    // number of files is above 999 to bring out the thousands separator.
    const ExportInfo e = exportAt(baseDir() + "/e/Export", 1001);
    Model model;
    model.setMessage("earlier notice");
    recordBusy(model);
    model.exports()->deleteExport(e);
    EXPECT_EQ(model.message(), std::nullopt);
    ASSERT_TRUE(waitFor([&] { return alerts.pending.size() == 1; }));
    const platform::Alert& alert = alerts.shown.at(0);
    EXPECT_EQ(alert.style, platform::Alert::Style::critical);
    EXPECT_EQ(alert.title, "Delete “Export” permanently?");
    EXPECT_EQ(alert.text, "It holds 1,001 files (1 KB). This cannot be undone: the files are "
                          "deleted for good, not moved to the Trash.\n\nType the export’s name "
                          "to confirm:");
    EXPECT_EQ(alert.field, "Export");
    EXPECT_TRUE(alert.firstDestructive);
    EXPECT_EQ(alert.buttons, (QStringList{"Delete permanently", "Cancel"}));
    // The check is over and the deletion has not begun, so nothing counts as busy while the user
    // thinks; the keep-awake hold, too, starts only with the confirmation.
    EXPECT_EQ(model.exports()->exportAdminBusy(), std::nullopt);
    EXPECT_TRUE(awake.reasons().isEmpty());

    // Blanks and line ends around the name are ignored, so " Export\n" matches "Export".
    alerts.answer({0, " Export\n"});
    EXPECT_EQ(awake.reasons(), QStringList{"Ștergere export Dovane"});
    ASSERT_TRUE(idle(model));
    // Two separate busy spells, one for the check and one for the deletion, with idle between them
    // while the alert is open.
    EXPECT_EQ(busy, (QStringList{"Checking “Export”…", "-", "Deleting “Export”…", "-"}));
    EXPECT_EQ(model.message(), "“Export” was deleted.");
    EXPECT_FALSE(QFile::exists(e.root));
    EXPECT_TRUE(ExportLocations::isForgotten(e.root));
}

TEST_F(ExportAdminModelTest, DeleteWarnsOfMessagesThatRelyOnTheExport) {
    const ExportInfo e = exportAt(baseDir() + "/e/Export");
    QByteArray ledger = "\"batch\"\n";
    // Each row has an id of its own, so 1,200 rows stand for as many different messages; the
    // header line above is not counted.
    for (int id = 0; id < 1200; ++id)
        ledger += "\"b\",\"t\",\"deleted\",\"p\",\"" + QByteArray::number(id) +
                  "\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\n";
    testing_support::writeFile(e.root + "DELETED.csv", ledger);
    Model model;
    model.exports()->deleteExport(e);
    ASSERT_TRUE(waitFor([&] { return alerts.pending.size() == 1; }));
    EXPECT_TRUE(alerts.shown[0].text.contains(
        "\n\n1,200 messages that Dovane removed from Outlook rely on this export. Once it is "
        "deleted, Dovane can no longer restore them from here, and it does not know of another "
        "copy.\n\nType the export’s name to confirm:"));
    // The name is right but the button is "Cancel": the button decides, and the files stay.
    alerts.answer({1, "Export"});
    EXPECT_TRUE(QFile::exists(e.root + "DELETED.csv"));
}

TEST_F(ExportAdminModelTest, DeleteWarnsWhenTheLedgerCannotBeRead) {
    const ExportInfo e = exportAt(baseDir() + "/e/Export");
    const QString ledger = e.root + "DELETED.csv";
    // In each case something other than a plain file takes the ledger's place. The alert must then
    // say that the number is unknown, since silence would read as if no message relied on the
    // export.
    const QList<std::pair<const char*, std::function<void()>>> cases{
        // A pipe with no writer would hang a plain read.
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(ledger).constData(), 0600), 0); }},
        {"a link",
         [&] {
             // The link leads to a readable ledger without rows. Following it would yield a count
             // of zero and no warning, so the link itself has to be noticed.
             testing_support::writeFile(baseDir() + "/elsewhere.csv", "\"batch\"\n");
             ASSERT_TRUE(QFile::link(baseDir() + "/elsewhere.csv", ledger));
         }},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkpath(ledger)); }},
    };
    Model model;
    for (const auto& [name, make] : cases) {
        // The case before may have left a pipe, a link or a folder. QFile::remove takes the first
        // two and removeRecursively the last; the call that does not fit has no effect.
        QFile::remove(ledger);
        QDir(ledger).removeRecursively();
        make();
        // Emptied so that shown[0] is the alert of this case.
        alerts.shown.clear();
        model.exports()->deleteExport(e);
        ASSERT_TRUE(waitFor([&] { return alerts.pending.size() == 1; })) << name;
        EXPECT_TRUE(alerts.shown[0].text.contains(
            "\n\nDovane cannot read this export’s record of removed messages (DELETED.csv), so it "
            "cannot tell how many messages it removed from Outlook rely on this export. If any "
            "do, Dovane can no longer restore them from here once it is deleted.\n\nType the "
            "export’s name to confirm:"))
            << name;
        // The answer also ends the pending alert, so the next round can again wait for exactly
        // one.
        alerts.answer({1, "Export"});
        EXPECT_TRUE(QFileInfo::exists(e.root + "MANIFEST.csv")) << name;
    }
}

TEST_F(ExportAdminModelTest, AfterDeletingTheLastExportTheNewestRemainingOneIsLast) {
    const ExportInfo older = exportAt(baseDir() + "/e/Older");
    const ExportInfo newer = exportAt(baseDir() + "/e/Newer");
    ASSERT_TRUE(QFile::remove(older.root + "MANIFEST.csv")); // its check tells it from Newer
    exportEvent("2026-03-01 10:00", "export", "2", older.root);
    exportEvent("2026-03-10 10:00", "export", "2", newer.root);
    lastExportIs("2026-03-10 10:00", newer.root);
    Model model;
    // The history lines and settings were written past the model; the refresh makes it read them
    // before the test relies on lastExport.
    ASSERT_TRUE(refresh(model));
    ASSERT_EQ(model.exports()->lastExport().root, newer.root);

    alerts.script.push_back({0, "Newer"});
    model.exports()->deleteExport(model.exports()->lastExport());
    // The notice comes only after a successful deletion. The job and the status refresh have to
    // end as well before the lists are compared.
    ASSERT_TRUE(waitFor([&] { return model.message().has_value(); }));
    ASSERT_TRUE(idle(model));
    ASSERT_TRUE(waitFor([&] { return !model.health()->statusRefreshing(); }));
    // With the setting emptied, the last export is taken from the history, and Older moves up out
    // of the earlier exports.
    EXPECT_EQ(State::get("lastExportRoot"), "");
    // Older has its 2 messages but no manifest, which the check below reports as partial(2, 2,
    // true). A state left over from Newer, which was complete, could not pass for that.
    EXPECT_EQ(model.exports()->lastExport().root, older.root);
    EXPECT_TRUE(model.exports()->earlierExports().isEmpty());
    // The check after the deletion looks at the export that is last now, found in the history.
    EXPECT_TRUE(waitFor(
        [&] { return model.exports()->exportState() == ExportState::partial(2, 2, true); }));
}

TEST_F(ExportAdminModelTest, DeleteRefusalsShowTheirTexts) {
    const ExportInfo e = exportAt(baseDir() + "/e/Export");
    testing_support::writeFile(baseDir() + "/e/Packed.zip", "PK");
    // The root names a file and the typed name will match it, so this refusal comes from what the
    // export is and not from the name.
    const ExportInfo zip{"2026-03-01 10:00", 1, "Documents", baseDir() + "/e/Packed.zip", true, {}};
    struct Case {
        ExportInfo info;
        QString typed;
        QString error;
    };
    // Upper and lower case count: "export" does not match "Export", though blanks around the name
    // would be forgiven.
    const QList<Case> cases = {
        {e, "export", "The name you typed does not match. Nothing was deleted."},
        {e, "", "The name you typed does not match. Nothing was deleted."},
        {zip, "Packed.zip",
         "Dovane will not delete this folder: it does not look like a Dovane export."},
    };
    Model model;
    for (const Case& c : cases) {
        alerts.script.push_back({0, c.typed});
        model.exports()->deleteExport(c.info);
        // A deletion clears the old error as it starts; otherwise this wait would be met at once
        // by the text of the case before.
        ASSERT_TRUE(waitFor([&] { return model.errorText().has_value(); }));
        EXPECT_EQ(model.errorText(), c.error) << c.typed.toStdString();
        // The next deletion would be turned away without a word while this one is still busy.
        ASSERT_TRUE(idle(model));
    }
    EXPECT_TRUE(QFile::exists(e.root + "MANIFEST.csv"));
    EXPECT_TRUE(QFile::exists(zip.root));
}

TEST_F(ExportAdminModelTest, RelocateIgnoreAndWatchTheLastExport) {
    const ExportInfo e = exportAt(baseDir() + "/moved/Export");
    Model model;
    // Nothing exists at the old place, as if the folder had been moved by hand.
    model.exports()->setLastExport(
        {"2026-03-01 10:00", 2, "Documents", baseDir() + "/old/Export/", true, {}});
    // The old place is ignored as well, to show that pointing to a new one ends the ignoring.
    State::set("exportIgnoredRoot", baseDir() + "/old/Export/");

    model.exports()->relocateExport(); // cancelled
    EXPECT_EQ(model.exports()->lastExport().root, baseDir() + "/old/Export/");
    // The chooser gives the folder without its closing slash; the model has to add it, since the
    // roots are compared with one.
    panel.answer = e.root.chopped(1);
    model.exports()->relocateExport();
    ASSERT_EQ(panel.requests.size(), 2);
    EXPECT_EQ(panel.requests[1].message, "Choose the export folder");
    EXPECT_EQ(panel.requests[1].prompt, "Choose location");
    // Files may be chosen here because an export can be a packed file. The chooser of a move is
    // the reverse: no files, but new folders may be made.
    EXPECT_TRUE(panel.requests[1].files);
    EXPECT_FALSE(panel.requests[1].createFolders);
    ASSERT_TRUE(waitFor([&] { return model.exports()->lastExport().root == e.root; }));
    EXPECT_EQ(State::get("lastExportRoot"), e.root);
    // Its destination is where it is now, also at the next start.
    EXPECT_EQ(model.exports()->lastExport().dest, HistoryRows::prettyPath(e.root));
    EXPECT_EQ(State::get("lastExportDest"), HistoryRows::prettyPath(e.root));
    EXPECT_EQ(State::get("exportIgnoredRoot"), "");
    // Every list follows it there, as after a move through the program.
    EXPECT_EQ(ExportLocations::current(baseDir() + "/old/Export"), e.root);
    EXPECT_TRUE(
        waitFor([&] { return model.exports()->exportState().kind == ExportState::Kind::ok; }));

    model.exports()->ignoreExport();
    // Ignoring takes effect at once, in the setting and in the state, so there is no wait here.
    // Watching clears the setting at once too, but its state follows from a new check.
    EXPECT_EQ(State::get("exportIgnoredRoot"), e.root);
    EXPECT_EQ(model.exports()->exportState().kind, ExportState::Kind::ignored);

    model.exports()->watchExport();
    EXPECT_EQ(State::get("exportIgnoredRoot"), "");
    EXPECT_TRUE(
        waitFor([&] { return model.exports()->exportState().kind == ExportState::Kind::ok; }));

    testing_support::writeFile(baseDir() + "/e/Packed.zip", "PK");
    panel.answer = baseDir() + "/e/Packed.zip";
    model.exports()->relocateExport();
    EXPECT_TRUE(waitFor([&] { // a file keeps its name
        return State::get("lastExportRoot") == baseDir() + "/e/Packed.zip";
    }));
}

// Moved through the program, then by hand: the chosen place is where the export is for every
// list, also once a newer export is the last one; the moved notice goes once it no longer holds.
TEST_F(ExportAdminModelTest, AChosenLocationIsWhereTheExportIsNow) {
    const ExportInfo e = exportAt(baseDir() + "/e/Export");
    exportEvent("2026-03-01 10:00", "export", "2", e.root);
    lastExportIs("2026-03-01 10:00", e.root);
    Model model;
    ASSERT_TRUE(refresh(model));
    panel.answer = folder(baseDir() + "/Moved");
    alerts.script.push_back({0, {}});
    model.exports()->moveExport(model.exports()->lastExport());
    ASSERT_TRUE(idle(model));
    ASSERT_EQ(model.message(), "“Export” was moved to " + baseDir() + "/Moved.");
    // The check must have found the export at its new place before the folder is renamed below;
    // otherwise the later wait for isGone could be met by a result from before the rename.
    ASSERT_TRUE(waitFor([&] {
        return model.exports()->lastExport().root == baseDir() + "/Moved/Export/" &&
               model.exports()->exportState().isPresent();
    }));

    folder(baseDir() + "/Away3");
    // Renamed behind the model's back, so it still believes in the old place until it is told to
    // look again.
    ASSERT_TRUE(QDir().rename(baseDir() + "/Moved/Export", baseDir() + "/Away3/Export"));
    model.exports()->exportEnvChanged(false); // the window came to the front
    ASSERT_TRUE(waitFor([&] { return model.exports()->exportState().isGone(); }));
    // The notice named a place where the export no longer is, so it has to go.
    EXPECT_EQ(model.message(), std::nullopt);

    const QString away = baseDir() + "/Away3/Export/";
    panel.answer = away.chopped(1);
    model.exports()->relocateExport();
    ASSERT_TRUE(waitFor([&] { return model.exports()->lastExport().root == away; }));
    // A refresh may still be running after the root has changed; the lists are looked at once it
    // has ended.
    ASSERT_TRUE(waitFor([&] { return !model.health()->statusRefreshing(); }));
    // The history still names the first place, and the export must not turn up a second time
    // because of it.
    EXPECT_TRUE(model.exports()->earlierExports().isEmpty());
    // Two moves, one answer: the first root went to Moved and from there to Away3, and asking for
    // the first gives the last place directly.
    EXPECT_EQ(ExportLocations::current(e.root), away);
    EXPECT_TRUE(waitFor([&] { return model.exports()->exportState().isPresent(); }));

    const ExportInfo newer = exportAt(baseDir() + "/e/Newer");
    exportEvent("2026-03-10 10:00", "export", "2", newer.root);
    // Now Newer is the last export and the relocated one drops to the earlier ones, where its
    // place comes from its history line. That line has the first root, yet the list must show
    // Away3.
    lastExportIs("2026-03-10 10:00", newer.root);
    ASSERT_TRUE(refresh(model));
    ASSERT_EQ(model.exports()->earlierExports().size(), 1);
    EXPECT_EQ(model.exports()->earlierExports()[0].root, away);
    EXPECT_EQ(model.exports()->earlierExports()[0].dest, HistoryRows::prettyPath(away));
}

// A notice that the export was moved goes once the export is pointed elsewhere; another notice
// shown meanwhile stays.
TEST_F(ExportAdminModelTest, TheMovedNoticeGoesWhenTheExportIsPointedElsewhere) {
    Model model;
    // An ASSERT in here leaves only the lambda; the test itself goes on after such a failure.
    const auto moveLast = [&](const ExportInfo& e, const QString& to) {
        model.exports()->setLastExport(e);
        panel.answer = folder(to);
        alerts.script.push_back({0, {}});
        model.exports()->moveExport(e);
        ASSERT_TRUE(idle(model));
        // Waited for before the last export is set below, so that a refresh still running cannot
        // replace it.
        ASSERT_TRUE(waitFor([&] { return !model.health()->statusRefreshing(); }));
        ASSERT_EQ(model.message(), "“Export” was moved to " + to + ".");
        // The test itself points the last export at the new place, since it wrote neither history
        // lines nor settings that a refresh could take it from.
        model.exports()->setLastExport({e.at, e.count, e.dest, to + "/Export/", true, {}});
    };
    moveLast(exportAt(baseDir() + "/e/Export"), baseDir() + "/Moved");
    const ExportInfo copy = exportAt(baseDir() + "/Copy/Export");
    panel.answer = copy.root;
    model.exports()->relocateExport();
    EXPECT_TRUE(waitFor([&] { return model.message() == std::nullopt; }));

    moveLast(copy, baseDir() + "/Moved2");
    // Takes the place of the moved notice; relocating may remove only the notice it knows to be
    // out of date.
    model.setMessage("another notice");
    panel.answer = baseDir() + "/Moved/Export";
    model.exports()->relocateExport();
    // The wait is for the root, since an unchanged message would be true from the start and prove
    // nothing.
    ASSERT_TRUE(waitFor(
        [&] { return model.exports()->lastExport().root == baseDir() + "/Moved/Export/"; }));
    EXPECT_EQ(model.message(), "another notice");
}

TEST_F(ExportAdminModelTest, OpeningTheLastExportFolder) {
    const ExportInfo e = exportAt(baseDir() + "/e/Export");
    platform::WorkspaceDouble workspace;
    Model model;
    model.exports()->openExportFolder(); // no last export: nothing
    model.exports()->setLastExport(e);
    // Left over as from a failed attempt, to see that a successful one clears it.
    model.exports()->setExportOpenFailed(true);
    model.exports()->openExportFolder();
    ASSERT_TRUE(waitFor([&] { return workspace.opened.size() == 1; }));
    EXPECT_EQ(workspace.opened[0], e.root);
    EXPECT_FALSE(model.exports()->exportOpenFailed());

    // A packed export is shown selected in its folder, never opened itself.
    testing_support::writeFile(baseDir() + "/e/Packed.zip", "PK");
    model.exports()->setExportOpenFailed(true);
    model.exports()->setLastExport(
        {"2026-03-01 10:00", 1, "Documents", baseDir() + "/e/Packed.zip", true, {}});
    model.exports()->openExportFolder();
    ASSERT_TRUE(waitFor([&] { return workspace.revealed.size() == 1; }));
    EXPECT_EQ(workspace.revealed[0], QStringList{baseDir() + "/e/Packed.zip"});
    EXPECT_FALSE(model.exports()->exportOpenFailed());

    model.exports()->setLastExport(
        {"2026-03-01 10:00", 1, "Documents", baseDir() + "/unplugged/Export/", true, {}});
    model.exports()->openExportFolder();
    // The folder is not there, so the flag is raised; the counts below show that the file manager
    // was not even asked.
    EXPECT_TRUE(waitFor([&] { return model.exports()->exportOpenFailed(); }));
    EXPECT_EQ(workspace.revealed.size(), 1);
    EXPECT_EQ(workspace.opened.size(), 1);

    // No file manager could be started: the user is told where the export lies.
    workspace.works = false;
    model.exports()->setLastExport(e);
    // Emptied so that the text checked below can only come from this attempt.
    model.setErrorText(std::nullopt);
    model.exports()->openExportFolder();
    // The double counts the attempt although it fails, which makes this the second after the one
    // at the start.
    ASSERT_TRUE(waitFor([&] { return workspace.opened.size() == 2; }));
    EXPECT_EQ(model.errorText(), "The file manager could not be opened. The place is: " + e.root);
}

} // namespace
