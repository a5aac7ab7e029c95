#include "export/Destinations.h"
#include "foundation/Paths.h"
#include "foundation/State.h"
#include "model/Model.h"
#include "model/TimersDouble.h"
#include "platform/HomeFolderDouble.h"
#include "platform/MountedVolumesDouble.h"
#include "platform/OpenPanelDouble.h"
#include "platform/VolumesDouble.h"
#include "tests/support/EventWait.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>

using testing_support::baseDir;

namespace {

class ExportDestinations : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        QDir().mkpath(home() + "/Documents");
    }
    QString home() const { return baseDir() + "/home"; }
    QString media() const { return baseDir() + "/media/ana"; }
    void mount(const QString& name, bool local) {
        QDir().mkpath(media() + "/" + name);
        volumes_.mount(media() + "/" + name);
        mounted_.setFacts(media() + "/" + name, {false, local});
    }
    static QStringList ids(const QList<Dest>& dests) {
        QStringList out;
        for (const Dest& d : dests)
            out.append(d.id);
        return out;
    }
    // Opens the destination step and waits for the look at its folders.
    static void open(Model& model) {
        model.exportRun()->goExportWhere();
        settled(model);
    }
    static void choose(Model& model, platform::OpenPanelDouble& panel, const QString& folder) {
        panel.answer = folder;
        model.exportRun()->chooseCustomDest();
        settled(model);
    }
    static void settled(Model& model) {
        EXPECT_TRUE(testing_support::waitUntil([&] { return !model.exportRun()->destsProbing(); }));
    }
    static Dest byId(const Model& model, const QString& id) {
        for (const Dest& d : model.exportRun()->dests())
            if (d.id == id) return d;
        ADD_FAILURE() << "no destination " << id.toStdString();
        return {};
    }

    FakeClock clock;
    TimersDouble timers;
    platform::HomeFolderDouble home_{baseDir() + "/home"};
    platform::VolumesDouble volumes_;
    platform::MountedVolumesDouble mounted_{{baseDir() + "/media/ana"}};
    platform::OpenPanelDouble panel_;
};

} // namespace

TEST_F(ExportDestinations, OpeningTheStepOffersWhatIsThereAndChoosesNothingGone) {
    mount("NAS", false);
    mount("USB", true);
    Model model;
    model.exportRun()->setDestId("vol:USB");
    model.exportRun()->setICloudAck(true);
    model.exportRun()->goExportWhere();
    EXPECT_EQ(model.step(), Step::exportWhere);
    EXPECT_EQ(ids(model.exportRun()->dests()), (QStringList{"documents", "vol:NAS", "vol:USB"}));
    EXPECT_EQ(model.exportRun()->destId(), "vol:USB");
    EXPECT_FALSE(model.exportRun()->iCloudAck());
    EXPECT_FALSE(model.exportRun()->useZip());

    // A network volume turns the .zip on, Documents turns it off again.
    model.exportRun()->selectDest(byId(model, "vol:NAS"));
    EXPECT_TRUE(model.exportRun()->useZip());
    model.exportRun()->setUseZip(false);
    model.exportRun()->goExportWhere(); // reopening restores the default
    EXPECT_TRUE(model.exportRun()->useZip());
    model.exportRun()->selectDest(byId(model, "documents"));
    EXPECT_FALSE(model.exportRun()->useZip());

    // The chosen volume is unplugged before the step opens again.
    model.exportRun()->selectDest(byId(model, "vol:USB"));
    QDir(media() + "/USB").removeRecursively();
    model.exportRun()->goExportWhere();
    EXPECT_EQ(model.exportRun()->destId(), "");
    EXPECT_EQ(model.exportRun()->selectedDest(), std::nullopt);
    EXPECT_FALSE(model.exportRun()->useZip());
}

TEST_F(ExportDestinations, PickingAnotherFolderReplacesTheFirst) {
    Model model;
    model.exportRun()->goExportWhere();
    panel_.answer = baseDir() + "/first";
    model.exportRun()->chooseCustomDest();
    panel_.answer = baseDir() + "/second/";
    model.exportRun()->chooseCustomDest();
    // Titled with the step's question, "Next" on its button, new folders allowed; it opens in
    // the folder chosen before.
    ASSERT_EQ(panel_.requests.size(), 2);
    platform::OpenPanel::Request asked;
    asked.message = "Where should I save the copies?";
    asked.prompt = "Next";
    asked.createFolders = true;
    EXPECT_EQ(panel_.requests[0], asked);
    asked.startIn = baseDir() + "/first";
    EXPECT_EQ(panel_.requests[1], asked);
    EXPECT_EQ(ids(model.exportRun()->dests()), (QStringList{"documents", "custom"}));
    const Dest custom{"custom",          DestKind::custom,       "second",
                      "dest.custom.sub", baseDir() + "/second/", "folder.badge.plus"};
    EXPECT_EQ(model.exportRun()->customDest(), custom);
    EXPECT_EQ(model.exportRun()->selectedDest(), custom);
    panel_.answer.reset(); // cancelled: nothing changes
    model.exportRun()->chooseCustomDest();
    EXPECT_EQ(model.exportRun()->destId(), "custom");
    // Kept for the model's life: offered again on the next opening.
    model.exportRun()->goExportWhere();
    EXPECT_EQ(ids(model.exportRun()->dests()), (QStringList{"documents", "custom"}));
}

TEST_F(ExportDestinations, TheLastCustomFolderComesBackFromTheSettings) {
    QDir().mkpath(baseDir() + "/Saved");
    State::set("exportDestId", "custom");
    State::set("exportDestPath", baseDir() + "/Saved");
    Model model;
    model.exportRun()->goExportWhere();
    // Whether it is still there is looked at off the main thread: no row says anything yet.
    EXPECT_EQ(model.exportRun()->lastDest(), std::nullopt);
    EXPECT_TRUE(model.exportRun()->destsProbing());
    settled(model);
    ASSERT_TRUE(model.exportRun()->lastDest().has_value());
    EXPECT_EQ(model.exportRun()->lastDest()->id, "custom");
    EXPECT_EQ(ids(model.exportRun()->dests()), (QStringList{"documents", "custom"}));
    EXPECT_EQ(model.exportRun()->customDest()->title, "Saved");
    EXPECT_TRUE(model.exportRun()->lastDestAvailable());
    EXPECT_EQ(model.exportRun()->lastDest(), model.exportRun()->customDest());
    EXPECT_EQ(model.exportRun()->destId(), ""); // offered, not chosen

    // A remembered folder that is gone is not offered again.
    Model later;
    QDir(baseDir() + "/Saved").removeRecursively();
    open(later);
    EXPECT_EQ(ids(later.exportRun()->dests()), QStringList{"documents"});
    EXPECT_FALSE(later.exportRun()->lastDestAvailable());
    EXPECT_EQ(later.exportRun()->lastDest(),
              (Dest{"custom", DestKind::custom, "Saved", "ex.unavail", baseDir() + "/Saved",
                    "externaldrive.badge.xmark"}));
}

TEST_F(ExportDestinations, TheLastPlaceMissingNow) {
    Model model;
    EXPECT_EQ(model.exportRun()->lastDest(), std::nullopt); // no setting read yet
    State::set("exportDestId", "vol:USB");
    open(model);
    EXPECT_EQ(model.exportRun()->lastDest(), std::nullopt); // no path stored
    State::set("exportDestPath", media() + "/USB/Dovane Exports");
    State::set("exportDestTitle", "USB");
    // The settings are read once a visit, not on every look at the screen.
    EXPECT_EQ(model.exportRun()->lastDest(), std::nullopt);
    open(model);
    EXPECT_EQ(model.exportRun()->lastDest()->title, "USB");
    EXPECT_EQ(model.exportRun()->lastDest()->subKey, "ex.unavail");
    mount("USB", true);
    open(model);
    EXPECT_TRUE(model.exportRun()->lastDestAvailable());
    EXPECT_EQ(model.exportRun()->lastDest()->subKey, "dest.external.sub");
}

TEST_F(ExportDestinations, WarningsAndTheAcknowledgement) {
    const QString iCloud = Destinations::iCloudRoot();
    QDir().mkpath(iCloud + "/Documents");
    QDir().mkpath(home() + "/Library/CloudStorage/OneDrive-Firm");
    QDir().mkpath(home() + "/Plain");
    Model model;
    open(model);
    EXPECT_FALSE(model.exportRun()->ackBlocks()); // nothing chosen

    const QString icloudWarn = model.t("dest.icloudWarn");
    const QString cloudWarn = model.t("dest.cloudWarn");
    EXPECT_EQ(model.exportRun()->destWarning(byId(model, "icloud")),
              ExportRunFlow::DestWarning(icloudWarn, true));
    EXPECT_EQ(model.exportRun()->destWarning(byId(model, "cloud:OneDrive-Firm")),
              ExportRunFlow::DestWarning(cloudWarn, true));
    EXPECT_EQ(model.exportRun()->destWarning(byId(model, "documents")), std::nullopt);

    // A folder of its own inside Documents kept in iCloud warns although its kind is custom.
    QDir(home() + "/Documents").removeRecursively();
    ASSERT_TRUE(QFile::link(iCloud + "/Documents", home() + "/Documents"));
    panel_.answer = home() + "/Documents/Mine";
    model.exportRun()->chooseCustomDest();
    // The chosen folder is looked at off the main thread; until then the start waits.
    EXPECT_EQ(model.exportRun()->syncsToICloud(*model.exportRun()->selectedDest()), std::nullopt);
    EXPECT_TRUE(model.exportRun()->ackBlocks());
    settled(model);
    EXPECT_EQ(model.exportRun()->selectedDest()->kind, DestKind::custom);
    EXPECT_EQ(model.exportRun()->destWarning(*model.exportRun()->selectedDest()),
              ExportRunFlow::DestWarning(icloudWarn, true));
    EXPECT_TRUE(model.exportRun()->ackBlocks());
    model.exportRun()->setICloudAck(true);
    EXPECT_FALSE(model.exportRun()->ackBlocks());
    // The acknowledgement is given per choice.
    model.exportRun()->selectDest(byId(model, "cloud:OneDrive-Firm"));
    EXPECT_TRUE(model.exportRun()->ackBlocks());
    EXPECT_TRUE(model.exportRun()->useZip());
    choose(model, panel_, home() + "/Plain");
    EXPECT_FALSE(model.exportRun()->ackBlocks());
}

TEST_F(ExportDestinations, AFolderChosenAfterTheLastOneLeavesTheLastOneItsPlace) {
    QDir().mkpath(baseDir() + "/Saved");
    QDir().mkpath(baseDir() + "/New");
    State::set("exportDestId", "custom");
    State::set("exportDestPath", baseDir() + "/Saved");
    Model model;
    open(model);
    choose(model, panel_, baseDir() + "/New");
    // The last place is still the folder used last, offered and available; the new one is
    // chosen beside it.
    ASSERT_TRUE(model.exportRun()->lastDest().has_value());
    EXPECT_EQ(model.exportRun()->lastDest()->path, baseDir() + "/Saved");
    EXPECT_TRUE(model.exportRun()->lastDestAvailable());
    EXPECT_EQ(model.exportRun()->selectedDest()->path, baseDir() + "/New");
    QStringList paths;
    for (const Dest& d : model.exportRun()->dests())
        paths.append(d.path);
    EXPECT_EQ(paths.mid(1), (QStringList{baseDir() + "/Saved", baseDir() + "/New"}));
    // Both can be chosen, each by its own row.
    model.exportRun()->selectDest(*model.exportRun()->lastDest());
    EXPECT_EQ(model.exportRun()->selectedDest()->path, baseDir() + "/Saved");
    // Choosing the last folder again in the panel takes its row, no second one.
    choose(model, panel_, baseDir() + "/Saved");
    EXPECT_EQ(model.exportRun()->dests().size(), 3);
    EXPECT_EQ(model.exportRun()->selectedDest()->path, baseDir() + "/Saved");

    // A third folder replaces the second, never the last one.
    QDir().mkpath(baseDir() + "/Third");
    choose(model, panel_, baseDir() + "/Third");
    paths.clear();
    for (const Dest& d : model.exportRun()->dests())
        paths.append(d.path);
    EXPECT_EQ(paths.mid(1), (QStringList{baseDir() + "/Saved", baseDir() + "/Third"}));
    // On the next visit too.
    open(model);
    EXPECT_EQ(model.exportRun()->lastDest()->path, baseDir() + "/Saved");
    EXPECT_TRUE(model.exportRun()->lastDestAvailable());
}

TEST_F(ExportDestinations, ARefusedPlaceSaysNoMoreOnceAnotherIsChosen) {
    Paths::ensureStaging(); // as the program does at its start
    testing_support::writeFile(baseDir() + "/file", "not a folder");
    Model model;
    open(model);
    ExportItem inbox;
    inbox.id = "X1";
    inbox.acc = "Lucru";
    inbox.fid = "1";
    inbox.selected = true;
    model.exportRun()->setExportItems({inbox});
    choose(model, panel_, baseDir() + "/file/below");
    ASSERT_TRUE(testing_support::waitUntil([&] { return model.exportRun()->destSpaceKnown(); }));
    model.exportRun()->runExport();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !model.exportRun()->starting(); }));
    ASSERT_TRUE(model.errorText().has_value());
    EXPECT_TRUE(model.errorText()->contains("DV-314")) << model.errorText()->toStdString();
    model.exportRun()->selectDest(byId(model, "documents"));
    EXPECT_EQ(model.errorText(), std::nullopt);
}

TEST_F(ExportDestinations, APausedExportFindsItsDestination) {
    mount("USB", true);
    Model model;
    PausedExport paused;
    paused.destId = "vol:USB";
    paused.destPath = media() + "/USB/Dovane Exports";
    EXPECT_EQ(model.exportRun()->destFor(paused).kind, DestKind::external);
    EXPECT_EQ(model.exportRun()->destFor(paused).symbol, "externaldrive");

    // Mounted again, but the stored path differs: a custom destination with the stored path.
    paused.destPath = media() + "/USB/Elsewhere";
    EXPECT_EQ(model.exportRun()->destFor(paused),
              (Dest{"vol:USB", DestKind::custom, "Elsewhere", "dest.custom.sub",
                    media() + "/USB/Elsewhere", "folder.badge.plus"}));
}
