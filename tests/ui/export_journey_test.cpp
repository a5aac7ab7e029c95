// The export journey as a user clicks through it in the main window, on the real model and the
// real stand-in engine: the export tab, a new export, one folder and one year, a folder of the
// user's as the destination, the start, and the done screen; then the export folder itself. And
// the same export quit halfway and continued after the program starts again.
#include "platform/AlertsDouble.h"
#include "tests/ui/ExportSteps.h"
#include "ui/root/QuitGuard.h"

#include <QCryptographicHash>
#include <QDirIterator>

namespace {

QByteArray sha256(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
}

// The digests of the files below `folder` whose names end in `suffix`, sorted.
QByteArrayList digestsBelow(const QString& folder, const QString& suffix) {
    QByteArrayList out;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(suffix)) out.append(sha256(path));
    }
    std::sort(out.begin(), out.end());
    return out;
}

class ExportJourney : public ExportJourneyFixture {
protected:
    // Opens a year picker and chooses `year` in its list.
    static void pickYear(const JourneyWindow& w, const QString& picker, const QString& year) {
        w.click(w.item(picker));
        QQuickItem* entry = nullptr;
        ASSERT_TRUE(w.reach([&] { return (entry = w.item("year-" + year)); }));
        w.click(entry);
    }

    void startInboxOf2024(const JourneyWindow& w, Model& model);
    void expectDoneWithEveryMessage(const JourneyWindow& w, Model& model);
};

// Chooses the Inbox's messages of 2024 on the export tab and the user's folder as the place,
// then starts the export.
void ExportJourney::startInboxOf2024(const JourneyWindow& w, Model& model) {
    ASSERT_NO_FATAL_FAILURE(export_steps::openChoice(w, model));
    ASSERT_NO_FATAL_FAILURE(export_steps::tickOnly(w, "Inbox"));
    pickYear(w, "fromYear", "2024");
    pickYear(w, "toYear", "2024");
    EXPECT_EQ(model.exportRun()->exportFrom(), 2024);
    EXPECT_EQ(model.exportRun()->exportTo(), 2024);
    EXPECT_EQ(w.item("start")->property("text").toString(), "Export 2 messages");

    ASSERT_NO_FATAL_FAILURE(export_steps::chooseOtherPlace(w, model));
    ASSERT_EQ(panel_.requests.size(), 1);
    ASSERT_TRUE(model.exportRun()->selectedDest());
    EXPECT_EQ(model.exportRun()->selectedDest()->path, chosen_);
    EXPECT_TRUE(w.item("pathPreview")->property("text").toString().endsWith("/Dovane-Export_…"));

    // Start waits for the place's free space, read off the main thread.
    ASSERT_TRUE(w.reach([&] { return w.item("start")->isEnabled(); }));
    w.click(w.item("start"));
}

// The done screen of the export of the Inbox's messages of 2024, and the export folder: one .eml
// per message, each the Maildir file byte for byte.
void ExportJourney::expectDoneWithEveryMessage(const JourneyWindow& w, Model& model) {
    ASSERT_TRUE(w.reach([&] { return model.step() == Step::exportDone; }))
        << model.errorText().value_or("").toStdString();
    window_finder::settle(w.window());
    EXPECT_EQ(w.item("verdict")->property("text").toString(), "Export finished");
    EXPECT_EQ(w.item("count")->property("text").toString(), "2 messages · ✓ Verified twice");

    const QString folder = model.exportRun()->exportResult().dest;
    ASSERT_TRUE(folder.startsWith(chosen_ + "/Dovane-Export_")) << folder.toStdString();
    EXPECT_TRUE(QFileInfo(folder + "/MANIFEST.csv").isFile());
    QByteArrayList expected{sha256(fx::root() + "/work/cur/2.M2.h:2,"),
                            sha256(fx::root() + "/work/cur/3.M3.h:2,")};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(digestsBelow(folder, ".eml"), expected);
}

TEST_F(ExportJourney, OneFolderAndOneYearEndVerifiedWithEveryMessageByteForByte) {
    Model model;
    JourneyWindow w(model);
    ASSERT_TRUE(w.shown());
    startInboxOf2024(w, model);
    expectDoneWithEveryMessage(w, model);

    w.click(w.button(model.t("nav.done")));
    EXPECT_EQ(model.step(), Step::home);
    w.close();
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join('\n').toStdString();
}

TEST_F(ExportJourney, AQuitHalfwayIsTheReasonGivenAndContinuingCompletesTheExport) {
    platform::AlertsDouble alerts;
    {
        // Each message takes a while, so the user quits with the first one saved.
        faults("export\tstep-delay\t1500\n");
        Model model;
        JourneyWindow w(model);
        ASSERT_TRUE(w.shown());
        int quits = 0;
        const QuitGuard guard(w.window(), model, [&] { ++quits; });
        startInboxOf2024(w, model);
        ASSERT_TRUE(w.reach([&] {
            const QString root = recordedRoot();
            return model.step() == Step::exporting && !root.isEmpty() &&
                   !digestsBelow(root, ".eml").isEmpty();
        }));
        alerts.script.push_back({1, {}}); // "Quit anyway"
        w.close();
        ASSERT_EQ(alerts.shown.size(), 1);
        EXPECT_EQ(alerts.shown.first().title, "Operation in progress");
        EXPECT_EQ(quits, 1);
        EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join('\n').toStdString();
    } // the program ends
    qunsetenv("DOVANE_FAULTS");

    // Started again: the home view offers the paused export, whose screen gives the quit as the
    // reason.
    Model model;
    model.startUp();
    JourneyWindow w(model);
    ASSERT_TRUE(w.shown());
    ASSERT_TRUE(
        w.reach([&] { return model.startedUp() && w.button(model.t("exp.pause.continue")); }));
    window_finder::settle(w.window());
    w.click(w.button(model.t("exp.pause.continue")));
    ASSERT_EQ(model.step(), Step::exportPaused);
    window_finder::settle(w.window());
    EXPECT_TRUE(w.item("reason")->property("text").toString().startsWith(
        "You quit Dovane while the export was under way. Nothing was lost"))
        << w.item("reason")->property("text").toString().toStdString();

    w.click(w.button(model.t("exp.pause.continue")));
    expectDoneWithEveryMessage(w, model);
    EXPECT_FALSE(PausedExport::load().has_value());
    w.close();
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join('\n').toStdString();
}

} // namespace
