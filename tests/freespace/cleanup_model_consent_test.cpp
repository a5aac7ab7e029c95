/*
 * Checks what a decision about removal leaves behind: a line in the consent log, a flag on the
 * model and a value in State. The clock is faked, so log lines can be compared to the second.
 * Further tests cover a log that cannot be written or was cut short, switching off in the middle
 * of a review, and the refusal while removal is off.
 */
#include "freespace/CleanupModel.h"

#include "foundation/AppInfo.h"
#include "foundation/Paths.h"
#include "foundation/State.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>

namespace {

QStringList consentLines() {
    const QByteArray text = testing_support::readFile(CleanupModel::consentLog());
    EXPECT_TRUE(text.endsWith('\n'));
    QStringList lines = QString::fromUtf8(text).split(u'\n');
    // The text ends in a newline, so splitting "a\nb\n" gives "a", "b" and an empty piece, which
    // is dropped here.
    lines.removeLast();
    return lines;
}

class CleanupConsent : public HomeTest {
protected:
    // Declared before the model, so it is set up first and destroyed last.
    FakeClock clock{QDateTime(QDate(2026, 3, 4), QTime(7, 5, 9))};
    CleanupModel model;
};

TEST_F(CleanupConsent, TheFirstDecisionCreatesTheLogAndEachNextOneAddsALine) {
    // Building the model must not create the log; the first decision does.
    ASSERT_FALSE(QFile::exists(CleanupModel::consentLog()));
    EXPECT_EQ(CleanupModel::consentLog(), Paths::support() + "cleanup-consent.log");
    model.turnOn();
    const QByteArray first = testing_support::readFile(CleanupModel::consentLog());
    EXPECT_EQ(first, "2026-03-04 07:05:09\tDovane " + AppInfo::version.toUtf8() +
                         "\tfree-space: turned on (backup responsibility and Terms accepted)\n");
    // Two tabs make three fields: stamp, program with version, text. The section(u'\t', 2) calls
    // below rely on the text being the third.
    EXPECT_EQ(first.count('\t'), 2);
    // The stamp "2026-03-04 07:05:09" is 19 characters long.
    EXPECT_EQ(first.indexOf('\t'), 19);
    // 61 seconds take 07:05:09 to 07:06:10, so minute and second both change.
    clock.advanceSecs(61);
    model.turnOff();
    const QStringList lines = consentLines();
    ASSERT_EQ(lines.size(), 2);
    // The first line is still there byte for byte: the log is added to, not rewritten.
    EXPECT_EQ(lines[0].toUtf8() + '\n', first);
    EXPECT_EQ(lines[1],
              "2026-03-04 07:06:10\tDovane " + AppInfo::version + "\tfree-space: turned off");
}

// One decision and its traces: the call, the State key, the value stored, the log text, and a
// check that the model took it over. The checks for switching off are negated, so true means
// success in each row.
struct Decision {
    std::function<void(CleanupModel&)> make;
    const char* key;
    const char* stored;
    const char* text;
    std::function<bool(const CleanupModel&)> flag;
};

TEST_F(CleanupConsent, EachDecisionLogsItsTextSetsItsFlagAndStoresItsKey) {
    const QList<Decision> decisions{
        {[](CleanupModel& m) { m.turnOn(); }, "cleanupOn", "1",
         "free-space: turned on (backup responsibility and Terms accepted)",
         [](const CleanupModel& m) { return m.enabled(); }},
        {[](CleanupModel& m) { m.setExchange(true); }, "cleanupExchange", "1",
         "exchange: allowed (not tested by Dovane)",
         [](const CleanupModel& m) { return m.exchangeOn(); }},
        {[](CleanupModel& m) { m.setPurgeOther(true); }, "cleanupPurgeOther", "1",
         "purge-other-imap: allowed (only Gmail is tested by Dovane)",
         [](const CleanupModel& m) { return m.purgeOtherOn(); }},
        {[](CleanupModel& m) { m.turnOff(); }, "cleanupOn", "0", "free-space: turned off",
         [](const CleanupModel& m) { return !m.enabled(); }},
        {[](CleanupModel& m) { m.setExchange(false); }, "cleanupExchange", "0",
         "exchange: not allowed", [](const CleanupModel& m) { return !m.exchangeOn(); }},
        {[](CleanupModel& m) { m.setPurgeOther(false); }, "cleanupPurgeOther", "0",
         "purge-other-imap: not allowed", [](const CleanupModel& m) { return !m.purgeOtherOn(); }},
    };
    // One model takes the decisions in order, the last three undoing the first three, so the
    // newest log line belongs to the row at hand.
    for (const Decision& d : decisions) {
        d.make(model);
        EXPECT_TRUE(d.flag(model)) << d.text;
        EXPECT_EQ(State::get(d.key), d.stored) << d.text;
        EXPECT_EQ(consentLines().last().section(u'\t', 2), d.text);
    }
    // One line per decision and none besides.
    EXPECT_EQ(consentLines().size(), decisions.size());
}

TEST_F(CleanupConsent, ARepeatedDecisionIsLoggedAndStoredAgain) {
    model.setExchange(true);
    model.setExchange(true);
    const QStringList lines = consentLines();
    ASSERT_EQ(lines.size(), 2);
    // The clock stands still between the two calls, so even the stamps agree.
    EXPECT_EQ(lines[0], lines[1]);
    EXPECT_EQ(State::get("cleanupExchange"), "1");
    const CleanupModel next; // the next start reads the stored decision
    EXPECT_TRUE(next.exchangeOn());
}

TEST_F(CleanupConsent, TurningOffDuringTheReviewEndsIt) {
    model.turnOn();
    model.setStage(CleanupModel::Stage::review);
    // An empty plan still counts as present, so nullopt below shows that turnOff cleared it.
    model.setPlan(Cleanup::Plan{});
    model.turnOff();
    EXPECT_EQ(model.stage(), CleanupModel::Stage::pick);
    EXPECT_EQ(model.plan(), std::nullopt);
    EXPECT_EQ(State::get("cleanupOn"), "0");
    EXPECT_EQ(consentLines().last().section(u'\t', 2), "free-space: turned off");
}

TEST_F(CleanupConsent, ALineThatCannotBeWrittenIsLostButTheDecisionStands) {
    ASSERT_TRUE(QDir().mkpath(CleanupModel::consentLog())); // a folder where the log should be
    // The failed write is reported by the return value alone; setExchange below still sets its
    // flag and stores its key.
    EXPECT_FALSE(CleanupModel::recordConsent("exchange: allowed (not tested by Dovane)"));
    model.setExchange(true);
    EXPECT_TRUE(model.exchangeOn());
    EXPECT_EQ(State::get("cleanupExchange"), "1");
}

TEST_F(CleanupConsent, ALogCutShortMidLineKeepsTheNextLineWhole) {
    // No newline at the end: the next line must start on a line of its own, or its stamp would be
    // glued to this fragment.
    testing_support::writeFile(CleanupModel::consentLog(), "2026-03-04 07:0");
    model.turnOn();
    const QStringList lines = consentLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "2026-03-04 07:0");
    EXPECT_TRUE(lines[1].startsWith("2026-03-04 07:05:09\tDovane "));
}

TEST_F(CleanupConsent, TheReviewRunAndPurgeAreRefusedWhileRemovalIsOff) {
    model.turnOff();
    EXPECT_FALSE(model.removalAllowed());
    // A refusal comes with a text to show, not just with false.
    ASSERT_TRUE(model.error().has_value());
    EXPECT_FALSE(model.error()->isEmpty());
    model.turnOn();
    // Cleared by hand, so the nullopt below proves that an allowed check sets no error.
    model.setError(std::nullopt);
    EXPECT_TRUE(model.removalAllowed());
    EXPECT_EQ(model.error(), std::nullopt);
}

} // namespace
