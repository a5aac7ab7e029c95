// The free-up flow's questions: turning deleting on, and the two opt-ins, each asked only when
// switched on, each change one consent line; the answer comes later, so what it would do is
// checked again then.
#include "foundation/State.h"
#include "model/Model.h"
#include "platform/AlertsDouble.h"
#include "platform/WebLinksDouble.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestHome.h"
#include "ui/freespace/FreeFlowState.h"
#include "ui/freespace/OptInState.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// Exercises the questions that stand before deleting and its two opt-ins, from the switch being
// flipped to what is recorded. The fixture shares one model between FreeFlowState and the
// OptInState objects, while the alerts double takes the place of the user. A test either scripts
// the answer before asking, or leaves the script empty, so that the question waits in pending
// until answer() is called. Results are then read from three places that must agree: the state
// object, the stored State key and the consent log.
constexpr int kOptCancel = 0;
// Both constants are positions in the alert's button list, so they must follow its order: "Cancel"
// first, the confirming button second.
constexpr int kOptYes = 1;

// The texts of the consent log's lines, in order.
QStringList consentTexts() {
    QFile file(CleanupModel::consentLog());
    // No log yet means no consent was recorded, which tests compare with an empty list.
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList out;
    // The final newline leaves an empty last piece, which is skipped. Of the rest, only what
    // follows the second tab is kept, so the fields before it need not be known.
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.isEmpty()) out << QString::fromUtf8(line).section(u'\t', 2);
    return out;
}

class FreeQuestions : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        model_ = std::make_unique<Model>();
        flow_.setModel(model_.get());
    }
    // Each call gives a separate state object on the same model, so two of them can show whether
    // one opt-in leaks into the other.
    std::unique_ptr<OptInState> optIn(const QString& kind) {
        auto state = std::make_unique<OptInState>();
        state->setModel(model_.get());
        state->setKind(kind);
        return state;
    }
    CleanupModel& c() { return *model_->cleanup(); }

    platform::AlertsDouble alerts;
    std::unique_ptr<Model> model_;
    FreeFlowState flow_;
};

struct OptInCase {
    QString kind;
    QString key;
    QString title;
    QString allowed;
    QString notAllowed;
};

const OptInCase kOptIns[]{
    {"exchange", "cleanupExchange", "Allow moving messages on Exchange accounts?",
     "exchange: allowed (not tested by Dovane)", "exchange: not allowed"},
    {"purgeOther", "cleanupPurgeOther", "Allow permanent deletion on other IMAP providers?",
     "purge-other-imap: allowed (only Gmail is tested by Dovane)", "purge-other-imap: not allowed"},
};

TEST_F(FreeQuestions, AnOptInAsksOnlyWhenSwitchedOnAndOnlyYesRecordsIt) {
    for (const OptInCase& k : kOptIns) {
        // Empties the stored state and the consent log, so the second kind does not see the first
        // one's lines.
        testing_support::clearBase();
        alerts.shown.clear();
        const auto state = optIn(k.kind);
        EXPECT_FALSE(state->on()) << k.kind.toStdString();

        // A cancelled question must leave no trace: the switch stays off, the log stays empty and
        // the key stays unset, which is "" and not "0".
        alerts.script = {{kOptCancel, {}}};
        state->set(true);
        ASSERT_EQ(alerts.shown.size(), 1);
        const platform::Alert& asked = alerts.shown[0];
        EXPECT_EQ(asked.title, k.title);
        EXPECT_EQ(asked.buttons, (QStringList{"Cancel", "Allow"}));
        // Return lands on Cancel, so a hasty key press does not grant the permission.
        EXPECT_EQ(asked.returnButton, kOptCancel);
        EXPECT_EQ(asked.destructiveButton, kOptYes);
        EXPECT_EQ(asked.style, platform::Alert::Style::warning);
        EXPECT_FALSE(state->on());
        EXPECT_EQ(consentTexts(), QStringList());
        EXPECT_EQ(State::get(k.key), "");

        alerts.script = {{kOptYes, {}}};
        state->set(true);
        EXPECT_TRUE(state->on());
        EXPECT_EQ(State::get(k.key), "1");

        // Off at once, and every time.
        state->set(false);
        EXPECT_FALSE(state->on());
        // Still two, the cancelled question and the accepted one: switching off asked nothing.
        EXPECT_EQ(alerts.shown.size(), 2);
        EXPECT_EQ(State::get(k.key), "0");
        EXPECT_EQ(consentTexts(), (QStringList{k.allowed, k.notAllowed}));
        // The model outlives the round, and clearing the files does not reset what it holds in
        // memory, so both opt-ins are put back to off here.
        c().setExchange(false);
        c().setPurgeOther(false);
    }
}

TEST_F(FreeQuestions, TheTwoOptInsAreIndependent) {
    const auto exchange = optIn("exchange");
    const auto other = optIn("purgeOther");
    alerts.script = {{kOptYes, {}}};
    other->set(true);
    EXPECT_TRUE(c().purgeOtherOn());
    EXPECT_FALSE(c().exchangeOn());
    EXPECT_FALSE(exchange->on());
    EXPECT_EQ(exchange->toggleText(), "Also allow Exchange accounts (not tested by Dovane)");
    EXPECT_EQ(other->note(),
              "Only Gmail is tested. On other providers, moved messages stay in Deleted Items "
              "until you empty it yourself, unless you turn this on.");
}

TEST_F(FreeQuestions, TwoQuestionsAnsweredYesRecordTheOptInOnce) {
    const auto state = optIn("exchange");
    state->set(true);
    state->set(true);
    // The first question is still open, so the opt-in is still off and the second set() asks as
    // well. The second yes then finds it already on and must not add another line.
    ASSERT_EQ(alerts.pending.size(), 2u);
    ASSERT_TRUE(alerts.answer({kOptYes, {}}));
    ASSERT_TRUE(alerts.answer({kOptYes, {}}));
    EXPECT_EQ(consentTexts(), QStringList{"exchange: allowed (not tested by Dovane)"});
}

TEST_F(FreeQuestions, TurningDeletingOnAsksAnInformationalQuestionFirst) {
    alerts.script = {{kOptCancel, {}}};
    flow_.turnOn();
    ASSERT_EQ(alerts.shown.size(), 1);
    EXPECT_EQ(alerts.shown[0].title, "Turn on deleting?");
    EXPECT_EQ(alerts.shown[0].style, platform::Alert::Style::informational);
    EXPECT_EQ(alerts.shown[0].buttons, (QStringList{"Cancel", "Turn on"}));
    EXPECT_EQ(alerts.shown[0].returnButton, kOptCancel);
    // Cancel leaves deleting off and its key unset, so the next turnOn() asks again.
    EXPECT_FALSE(flow_.enabled());
    EXPECT_EQ(State::get("cleanupOn"), "");

    alerts.script = {{kOptYes, {}}};
    flow_.turnOn();
    EXPECT_TRUE(flow_.enabled());
    EXPECT_EQ(flow_.stage(), "pick");
    EXPECT_EQ(State::get("cleanupOn"), "1");
    EXPECT_EQ(consentTexts(),
              QStringList{"free-space: turned on (backup responsibility and Terms accepted)"});
}

TEST_F(FreeQuestions, AYesAfterDeletingWasTurnedOnElsewhereRecordsNothingMore) {
    flow_.turnOn();
    ASSERT_EQ(alerts.pending.size(), 1u);
    // Turns deleting on directly while the question is open. This writes the one line expected
    // below; the late yes must add none.
    c().turnOn();
    ASSERT_TRUE(alerts.answer({kOptYes, {}}));
    EXPECT_EQ(consentTexts().size(), 1);
}

TEST_F(FreeQuestions, TheTermsOpenOnTheProductSite) {
    // Has to exist before openTerms() runs, so that the address ends up in its opened list.
    platform::WebLinksDouble links;
    flow_.openTerms();
    EXPECT_EQ(links.opened, QList<QUrl>{QUrl("https://dovane.app/legal/terms.html")});
}

} // namespace
