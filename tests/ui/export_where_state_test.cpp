// The destination screen's rows, choice, name, acknowledgement, packing and space note, on a
// real model whose places come from a home folder, mount table and volumes of the test.
#include "foundation/Paths.h"
#include "foundation/State.h"
#include "model/Model.h"
#include "platform/HomeFolderDouble.h"
#include "platform/MountedVolumesDouble.h"
#include "platform/OpenPanelDouble.h"
#include "platform/VolumeFactsDouble.h"
#include "tests/support/EventWait.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestHome.h"
#include "ui/exportrun/ExportWhereState.h"

#include <QDir>

namespace {

using testing_support::baseDir;

class ExportWhereStateTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        home_ = baseDir() + "/home";
        media_ = baseDir() + "/media";
        home_double_ = std::make_unique<platform::HomeFolderDouble>(home_);
        mounts_ = std::make_unique<platform::MountedVolumesDouble>(QStringList{media_});
        QDir().mkpath(home_ + "/Library/CloudStorage/OneDrive-Contoso");
        QDir().mkpath(media_ + "/NAS");
        QDir().mkpath(media_ + "/Stick");
        mounts_->setFacts(media_ + "/NAS", {false, false});
        mounts_->setFacts(media_ + "/Stick", {false, true});
        Paths::ensure();
        Paths::ensureStaging();
        space_.mount(Paths::staging(), {100'000'000'000, "ext4"});
        model_ = std::make_unique<Model>();
        state_.setModel(model_.get());
        ExportItem item;
        item.id = "XF1";
        item.acc = "Lucru";
        item.fid = "1";
        item.selected = true;
        model_->exportRun()->setExportItems({item});
    }
    // The destination step, entered from the choice as the flow does.
    // Opens the step; its folders are looked at off the main thread.
    void enter() {
        model_->setStep(Step::exportPick);
        model_->exportRun()->goExportWhere();
        looked();
    }
    void looked() {
        EXPECT_TRUE(
            testing_support::waitUntil([&] { return !model_->exportRun()->destsProbing(); }));
    }

    // The shown rows as "type:title[:subtitle][ (dimmed)][ *]", * for the selected one.
    QStringList rows() {
        QStringList out;
        for (const RowList::Row& r : state_.rows()->rows()) {
            QString text = r["type"].toString() + u':' + r["title"].toString();
            if (!r["subtitle"].toString().isEmpty()) text += u':' + r["subtitle"].toString();
            if (!r["available"].toBool()) text += " (dimmed)";
            if (r["selected"].toBool()) text += " *";
            out << text;
        }
        return out;
    }

    QString home_, media_;
    std::unique_ptr<platform::HomeFolderDouble> home_double_;
    std::unique_ptr<platform::MountedVolumesDouble> mounts_;
    platform::VolumeFactsDouble space_;
    std::unique_ptr<Model> model_;
    ExportWhereState state_;
};

TEST_F(ExportWhereStateTest, RowsFollowThePlacesOfferedAndTheLastPlace) {
    enter();
    const QStringList offered{
        "dest:Documents (local):Stays on this computer only",
        "dest:OneDrive – Contoso:Synced library; may be visible to colleagues",
        "dest:NAS:Network volume (SMB/AFP)", "dest:Stick:External disk", "other:Other location…"};
    EXPECT_EQ(rows(), offered); // no last place: no headers, nothing chosen
    EXPECT_FALSE(state_.chosen());
    EXPECT_FALSE(state_.canStart());

    // The last place, still plugged in: once, under its own header, and it can be chosen.
    ASSERT_TRUE(State::set("exportDestId", "vol:Stick"));
    ASSERT_TRUE(State::set("exportDestPath", media_ + "/Stick/Dovane Exports"));
    ASSERT_TRUE(State::set("exportDestTitle", "Stick"));
    enter();
    const QStringList withLast{
        "header:Last location",
        "dest:Stick:External disk",
        "header:Other locations",
        "dest:Documents (local):Stays on this computer only",
        "dest:OneDrive – Contoso:Synced library; may be visible to colleagues",
        "dest:NAS:Network volume (SMB/AFP)",
        "other:Other location…"};
    EXPECT_EQ(rows(), withLast);
    state_.choose("vol:Stick");
    EXPECT_EQ(rows().at(1), "dest:Stick:External disk *");
    EXPECT_TRUE(state_.canStart());

    // Unplugged: the reminder is dimmed, cannot be chosen, and nothing stays chosen.
    QDir(media_ + "/Stick").removeRecursively();
    enter();
    EXPECT_EQ(rows().at(1), "dest:Stick:The location is not connected (dimmed)");
    EXPECT_EQ(rows().mid(2), withLast.mid(2));
    state_.choose("vol:Stick");
    EXPECT_FALSE(state_.chosen());
    EXPECT_FALSE(state_.canStart());
}

TEST_F(ExportWhereStateTest, ZipAndAcknowledgementFollowEachChoice) {
    enter();
    struct Case {
        QString id;
        bool zip;
        bool warns;
    };
    const Case cases[]{{"cloud:OneDrive-Contoso", true, true},
                       {"vol:NAS", true, false},
                       {"vol:Stick", false, false},
                       {"documents", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        state_.choose(c.id);
        EXPECT_EQ(state_.zip(), c.zip);
        EXPECT_EQ(state_.warning().isEmpty(), !c.warns);
        EXPECT_EQ(state_.canStart(), !c.warns);
        state_.setZip(!c.zip); // the user's own choice lasts until the next place
        EXPECT_EQ(state_.zip(), !c.zip);
    }
    state_.choose("cloud:OneDrive-Contoso");
    EXPECT_TRUE(state_.warning().startsWith("The library is synced"));
    state_.setAck(true);
    EXPECT_TRUE(state_.canStart());
    state_.choose("vol:NAS");
    state_.choose("cloud:OneDrive-Contoso");
    EXPECT_FALSE(state_.ack()); // asked again after another choice
    EXPECT_FALSE(state_.canStart());

    // A folder of the user's inside iCloud Drive warns like iCloud Drive itself.
    const QString synced = home_ + "/Library/Mobile Documents/com~apple~CloudDocs/Work";
    QDir().mkpath(synced);
    platform::OpenPanelDouble panel;
    panel.answer = synced;
    state_.chooseOther();
    // Until its folder was looked at, the start waits.
    EXPECT_FALSE(state_.canStart());
    looked();
    EXPECT_EQ(rows().constLast(), "other:Other location…");
    EXPECT_TRUE(rows().contains("dest:Work:A location you chose *"));
    EXPECT_TRUE(state_.warning().startsWith("This location syncs to iCloud"));
    EXPECT_FALSE(state_.canStart());
}

TEST_F(ExportWhereStateTest, TheNameIsCutAtFortyAndCleanedOnlyInThePreview) {
    enter();
    EXPECT_EQ(state_.pathPreview(), "");
    state_.choose("documents");
    EXPECT_EQ(state_.pathPreview(), "~/Documents/Dovane Exports/Dovane-Export_…");
    state_.setLabel(QString(45, u'x'));
    EXPECT_EQ(state_.label(), QString(40, u'x'));
    state_.setLabel("Project X/2026");
    EXPECT_EQ(state_.label(), "Project X/2026"); // stored as typed
    EXPECT_EQ(state_.pathPreview(), "~/Documents/Dovane Exports/Dovane-Export_…_Project-X2026");
    state_.setLabel("///");
    EXPECT_EQ(state_.pathPreview(), "~/Documents/Dovane Exports/Dovane-Export_…");
    EXPECT_EQ(state_.label(), "///"); // the hint still shows
}

TEST_F(ExportWhereStateTest, TheSpaceNoteLevelFollowsTheEstimateAndThePacking) {
    const QString chosen = baseDir() + "/Chosen";
    QDir().mkpath(chosen);
    space_.mount(chosen, {100'000'000'000, "ext4"});
    // 3 GB above the reserve on this computer.
    space_.mount(Paths::staging(), {5'000'000'000, "ext4"});
    platform::OpenPanelDouble panel;
    panel.answer = chosen;
    enter();
    state_.chooseOther();
    EXPECT_TRUE(state_.note().startsWith("I have no estimate of the export size."));
    // The place's volume and whether it syncs to the cloud are read off the main thread, each
    // on a thread of its own: Start waits for both.
    const ExportRunFlow& run = *model_->exportRun();
    ASSERT_TRUE(testing_support::waitUntil([&] {
        return run.destSpaceKnown() && run.selectedDest() &&
               run.syncsToICloud(*run.selectedDest()).has_value();
    }));
    EXPECT_EQ(state_.noteLevel(), ExportWhereState::Info);

    struct Case {
        bool sure, zip;
        ExportWhereState::Level level;
    };
    const Case cases[]{{true, false, ExportWhereState::Info},
                       {true, true, ExportWhereState::Block},
                       {false, true, ExportWhereState::Warn}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sure) + std::to_string(c.zip));
        model_->exportRun()->setExportEstimate(
            ExportEstimate{2'000'000'000, 2'100'000'000, 10, c.sure});
        state_.setZip(c.zip);
        EXPECT_EQ(state_.noteLevel(), c.level);
        EXPECT_EQ(state_.canStart(), c.level != ExportWhereState::Block);
    }
    model_->exportRun()->setExportEstimate(ExportEstimate{2'000'000'000, 2'100'000'000, 10, true});
    state_.setZip(true);
    EXPECT_TRUE(state_.note().endsWith("(error code: DV-307)")) << state_.note().toStdString();
}

} // namespace
