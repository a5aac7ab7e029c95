#include "export/Destinations.h"
#include "foundation/State.h"
#include "model/Model.h"
#include "model/TimersDouble.h"
#include "platform/HomeFolderDouble.h"
#include "platform/MountedVolumesDouble.h"
#include "platform/OpenPanelDouble.h"
#include "platform/VolumesDouble.h"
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
    EXPECT_EQ(panel_.messages, (QStringList{"Next", "Next"}));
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
    later.exportRun()->goExportWhere();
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
    model.exportRun()->goExportWhere();
    EXPECT_EQ(model.exportRun()->lastDest(), std::nullopt); // no path stored
    State::set("exportDestPath", media() + "/USB/Dovane Exports");
    State::set("exportDestTitle", "USB");
    EXPECT_EQ(model.exportRun()->lastDest()->title, "USB");
    EXPECT_EQ(model.exportRun()->lastDest()->subKey, "ex.unavail");
    mount("USB", true);
    model.exportRun()->goExportWhere();
    EXPECT_TRUE(model.exportRun()->lastDestAvailable());
    EXPECT_EQ(model.exportRun()->lastDest()->subKey, "dest.external.sub");
}

TEST_F(ExportDestinations, WarningsAndTheAcknowledgement) {
    const QString iCloud = Destinations::iCloudRoot();
    QDir().mkpath(iCloud + "/Documents");
    QDir().mkpath(home() + "/Library/CloudStorage/OneDrive-Firm");
    QDir().mkpath(home() + "/Plain");
    Model model;
    model.exportRun()->goExportWhere();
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
    panel_.answer = home() + "/Plain";
    model.exportRun()->chooseCustomDest();
    EXPECT_FALSE(model.exportRun()->ackBlocks());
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
