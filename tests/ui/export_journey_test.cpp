// The export journey as a user clicks through it in the main window, on the real model and the
// real stand-in engine: the export tab, a new export, one folder and one year, a folder of the
// user's as the destination, the start, and the done screen; then the export folder itself.
#include "tests/ui/ExportSteps.h"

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
};

TEST_F(ExportJourney, OneFolderAndOneYearEndVerifiedWithEveryMessageByteForByte) {
    Model model;
    JourneyWindow w(model);
    ASSERT_TRUE(w.shown());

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
    ASSERT_NO_FATAL_FAILURE(export_steps::runToDone(w, model));
    EXPECT_EQ(w.item("verdict")->property("text").toString(), "Export finished");
    EXPECT_EQ(w.item("count")->property("text").toString(), "2 messages · ✓ Verified twice");

    const QString folder = model.exportRun()->exportResult().dest;
    ASSERT_TRUE(folder.startsWith(chosen_ + "/Dovane-Export_")) << folder.toStdString();
    EXPECT_TRUE(QFileInfo(folder + "/MANIFEST.csv").isFile());
    // One .eml per message of 2024 in the Inbox, each the Maildir file byte for byte.
    QByteArrayList expected{sha256(fx::root() + "/work/cur/2.M2.h:2,"),
                            sha256(fx::root() + "/work/cur/3.M3.h:2,")};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(digestsBelow(folder, ".eml"), expected);

    w.click(w.button(model.t("nav.done")));
    EXPECT_EQ(model.step(), Step::home);
    w.close();
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join('\n').toStdString();
}

} // namespace
