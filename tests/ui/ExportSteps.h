#pragma once
// The export screens as a user goes through them in a journey window: the export tab, a new
// export, the choice of one folder, a folder of the user's as the destination, and the start;
// over the exports' fixture, with that folder as the open panel's answer.
#include "platform/HomeFolderDouble.h"
#include "platform/MountedVolumesDouble.h"
#include "platform/OpenPanelDouble.h"
#include "tests/model/ExportRunFixture.h"
#include "tests/ui/JourneyWindow.h"

class ExportJourneyFixture : public ExportRun {
protected:
    void SetUp() override {
        ExportRun::SetUp();
        chosen_ = testing_support::baseDir() + "/Chosen";
        QDir().mkpath(chosen_);
        volumes.mount(chosen_, {kPlenty, QStringLiteral("ext4")});
        panel_.answer = chosen_;
    }

    QString chosen_;
    platform::OpenPanelDouble panel_;
    platform::HomeFolderDouble home_{testing_support::baseDir() + "/home"};
    platform::MountedVolumesDouble mounts_{{}};
};

namespace export_steps {

// From the export tab to the choice of what to export, its year counts read.
inline void openChoice(const JourneyWindow& w, const Model& model) {
    w.click(w.item("tab-export"));
    w.click(w.button(model.t("exp.choose")));
    // Nothing was scanned yet: the scan comes first, then the choice with its year counts.
    ASSERT_TRUE(w.reach([&] { return model.step() == Step::exportPick; }))
        << model.errorText().value_or("").toStdString();
    ASSERT_TRUE(w.reach([&] { return !model.exportRun()->yearsReading(); }));
    window_finder::settle(w.window());
    ASSERT_NE(w.item("ExportView"), nullptr);
}

// Only the folder titled `title` ticked.
inline void tickOnly(const JourneyWindow& w, const QString& title) {
    w.click(w.item("none"));
    QQuickItem* row = nullptr;
    for (QQuickItem* r : window_finder::named(w.content(), "folderRow"))
        if (window_finder::first(r, "folderTitle")->property("text").toString() == title) row = r;
    ASSERT_NE(row, nullptr);
    w.click(window_finder::first(row, "check"));
}

// On to the destinations, where the open panel's answer is chosen as the place.
inline void chooseOtherPlace(const JourneyWindow& w, const Model& model) {
    w.click(w.item("start"));
    ASSERT_TRUE(w.reach([&] { return model.step() == Step::exportWhere; }))
        << model.errorText().value_or("").toStdString();
    window_finder::settle(w.window());
    w.click(w.item("otherRow"));
}

// Starts once the place's free space is known (read off the main thread) and waits for the
// done screen.
inline void runToDone(const JourneyWindow& w, const Model& model) {
    ASSERT_TRUE(w.reach([&] { return w.item("start")->isEnabled(); }));
    w.click(w.item("start"));
    ASSERT_TRUE(w.reach([&] { return model.step() == Step::exportDone; }))
        << model.errorText().value_or("").toStdString();
    window_finder::settle(w.window());
}

} // namespace export_steps
