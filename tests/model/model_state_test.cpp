/*
 * Checks what a new Model takes from the stored settings, which fixed values it starts with, and
 * when its setters signal or store a value. Settings are stored before the Model is built, because
 * the tests expect them right after construction. A property assignment sends the model's general
 * signal even when the value stays the same, while the property's own signal needs a real change
 * if its type can be compared. The cleanup part reports through the event queue, so its signals
 * are counted after the queue has run.
 */
#include "foundation/State.h"
#include "model/Model.h"
#include "tests/support/TestHome.h"

#include <QCoreApplication>
#include <QSignalSpy>

namespace {

struct SettingsCase {
    // Becomes the end of the test's name, so it may hold letters, digits and underscores but no
    // spaces.
    const char* name;
    QList<std::pair<QString, QString>> settings;
    bool showYearOptions;
    AppMode mode;
    bool modeUnlocked;
};

class ModelInitialValues : public HomeTest, public ::testing::WithParamInterface<SettingsCase> {};

} // namespace

TEST_P(ModelInitialValues, ComeFromTheSettings) {
    const SettingsCase& c = GetParam();
    for (const auto& [key, value] : c.settings)
        State::set(key, value);
    Model model;
    EXPECT_EQ(model.showYearOptions(), c.showYearOptions);
    EXPECT_EQ(model.mode(), c.mode);
    EXPECT_EQ(model.modeUnlocked(), c.modeUnlocked);
}

// A switch is on for exactly "1"; "true" and "yes" leave it off. A mode must match to the letter,
// so "Pro" and "pro " fall back to standard, while "pro" is accepted even with modeUnlocked off.
INSTANTIATE_TEST_SUITE_P(
    Settings, ModelInitialValues,
    ::testing::Values(
        SettingsCase{"nothing_stored", {}, false, AppMode::standard, false},
        SettingsCase{"exact_ones",
                     {{"scanOptions", "1"}, {"modeUnlocked", "1"}, {"mode", "advanced"}},
                     true,
                     AppMode::advanced,
                     true},
        SettingsCase{"words_are_not_true",
                     {{"scanOptions", "true"}, {"modeUnlocked", "yes"}},
                     false,
                     AppMode::standard,
                     false},
        SettingsCase{"pro_without_unlock", {{"mode", "pro"}}, false, AppMode::pro, false},
        SettingsCase{"unknown_mode", {{"mode", "Pro"}}, false, AppMode::standard, false},
        SettingsCase{"mode_with_blank", {{"mode", "pro "}}, false, AppMode::standard, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HomeTest, StoredTextsAndFixedDefaultsStartTheModel) {
    State::set("updateLater", "3.5.0");
    State::set("exportCheckedAt", "2026-03-01 10:00");
    Model model;
    EXPECT_EQ(model.health()->updateLaterFor(), "3.5.0");
    EXPECT_EQ(model.exports()->exportCheckedAt(), "2026-03-01 10:00");
    EXPECT_EQ(model.step(), Step::home);
    EXPECT_EQ(model.tab(), NavTab::scan);
    EXPECT_EQ(model.homePage(), HomePage::main);
    EXPECT_EQ(model.titlebarInset(), 32);
    EXPECT_EQ(model.exports()->exportState(), ExportState::of(ExportState::Kind::none));
    EXPECT_EQ(model.aboutSection(), AboutSection::dovane);
    EXPECT_FALSE(model.progress().has_value());
}

TEST_F(HomeTest, SwitchesThatStoreThemselvesWriteTheirSetting) {
    Model model;
    model.setShowYearOptions(true);
    EXPECT_EQ(State::get("scanOptions"), "1");
    model.setShowYearOptions(false);
    // Switching off stores "0" and does not remove the setting.
    EXPECT_EQ(State::get("scanOptions"), "0");
    model.setMode(AppMode::pro);
    EXPECT_EQ(State::get("mode"), "pro");
}

TEST_F(HomeTest, EveryAssignmentSignalsButOnlyAChangeSignalsTheProperty) {
    Model model;
    QSignalSpy changed(&model, &Model::changed);
    QSignalSpy own(&model, &Model::progressLabelChanged);
    model.setProgressLabel("Inbox");
    model.setProgressLabel("Inbox");
    model.setProgressLabel("Sent");
    EXPECT_EQ(changed.count(), 3);
    // Of the three assignments the second repeats "Inbox", so the property itself changed twice.
    EXPECT_EQ(own.count(), 2);

    QSignalSpy optional(&model, &Model::errorTextChanged);
    // The text is already empty, so this is an assignment without a change. The general signal
    // still counts it, which takes the total from 3 to 5 over these two calls.
    model.setErrorText(std::nullopt);
    model.setErrorText(QString("x"));
    EXPECT_EQ(optional.count(), 1);
    EXPECT_EQ(changed.count(), 5);
}

// Two empty lists are equal, but the setter has no way to compare them and signals both times.
TEST_F(HomeTest, AListWithoutEqualityCountsEveryAssignmentAsAChange) {
    Model model;
    QSignalSpy own(model.health(), &HealthFlow::attentionChanged);
    model.health()->setAttention({});
    model.health()->setAttention({});
    EXPECT_EQ(own.count(), 2);
}

TEST_F(HomeTest, PlainMembersNeverSignal) {
    Model model;
    QSignalSpy changed(&model, &Model::changed);
    model.exports()->cancelVerify(); // the stop flag of a full check
    model.startPolling();            // the progress poll's timer
    model.stopPolling();
    EXPECT_EQ(changed.count(), 0);
}

// The cleanup part is working while either of its two flags is set, and the model hears about the
// start and the end of that state. Here the flags overlap: the first is cleared while the second
// is set, so four setter calls give two redraws.
TEST_F(HomeTest, FreeSpaceStartingOrEndingWorkRedrawsTheModelOnce) {
    Model model;
    QSignalSpy changed(&model, &Model::changed);
    model.cleanup()->setBusy(true);
    EXPECT_EQ(changed.count(), 0); // delivered from the main queue
    QCoreApplication::processEvents();
    EXPECT_EQ(changed.count(), 1);

    model.cleanup()->setSizeBusy(true); // still working: nothing to redraw
    model.cleanup()->setBusy(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(changed.count(), 1);

    model.cleanup()->setSizeBusy(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(model.cleanup()->working());
}
