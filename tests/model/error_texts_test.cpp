/*
 * Checks the texts the model builds for failed engine answers and what lands in the error log
 * beside them. An answer is tab-separated: engineError turns a refusal into a message with a
 * bracketed code, and engineFailure also covers answers that are neither refusal nor success. The
 * expected texts are put together from model.t, the shared suffix and the code, while lastNote
 * reads back the newest log entry.
 */
#include "foundation/ErrorLog.h"
#include "model/Model.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestHome.h"

namespace {

class ErrorTexts : public HomeTest {
protected:
    // The code and detail noted last, or empty texts when nothing was noted.
    static std::pair<QString, QString> lastNote() {
        const auto recent = ErrorLog::recent(1);
        if (recent.isEmpty()) return {};
        return {recent.first().code, recent.first().detail};
    }

    FakeClock clock;
    Model model;
};

// The bracket stays open here; an expectation adds the code, a slash and detail if there is one,
// and the closing bracket.
const QString suffix = QStringLiteral(" (error code: ");

} // namespace

TEST_F(ErrorTexts, RefusalsMapToTheirMessagesAndCodes) {
    struct Case {
        QString answer;
        QString key;
        QString code;
        QString detail; // noted and shown
    };
    // For an unknown reason the detail is the third field, or the reason itself when there is no
    // third field: "disk-full" with E42 gives E42, alone it gives disk-full. A third field of
    // several words is dropped without falling back on the reason. Text after a line end is cut,
    // so "E1\r\nmore" gives E1.
    const Case cases[] = {
        {"ERR\tnew-outlook", "err.new", "DV-101", ""},
        {"ERR\tnot-running", "err.notRunning", "DV-102", ""},
        {"ERR\tunreachable", "err.notRunning", "DV-102", ""},
        {"ERR\tautomation", "err.automation", "DV-103", ""},
        {"ERR\tno-config\tignored", "mark.nocfg", "DV-104", ""},
        {"ERR\tbusy\n", "err.busy", "DV-105", ""},
        {"ERR", "err.other", "DV-199", ""},
        {"ERR\tdisk-full\tE42", "err.other", "DV-199", "E42"},
        {"ERR\tdisk-full", "err.other", "DV-199", "disk-full"},
        {"ERR\tdisk-full\tmany words here", "err.other", "DV-199", ""},
        {"ERR\t\tE1\r\nmore", "err.other", "DV-199", "E1"},
    };
    for (const Case& c : cases) {
        // Each case starts afresh, so that lastNote cannot report the note of the case before.
        testing_support::clearBase();
        const auto text = model.engineError(c.answer);
        ASSERT_TRUE(text) << c.answer.toStdString();
        const QString tail = c.detail.isEmpty() ? c.code : c.code + u'/' + c.detail;
        EXPECT_EQ(*text, model.t(c.key) + suffix + tail + u')') << c.answer.toStdString();
        EXPECT_EQ(lastNote(), std::make_pair(c.code, c.detail)) << c.answer.toStdString();
    }
}

TEST_F(ErrorTexts, AnswersThatAreNoRefusalGiveNothingAndNoteNothing) {
    // Only the first line decides: "OK\nERR\tbusy" is no refusal although its second line reads
    // like one.
    for (const QString answer : {"OK\t3", "", "CANCELLED", "OK\nERR\tbusy"}) {
        EXPECT_FALSE(model.engineError(answer)) << answer.toStdString();
    }
    EXPECT_EQ(lastNote(), std::make_pair(QString(), QString()));
}

TEST_F(ErrorTexts, CodeTextsCarryOnlyShortPlainDetails) {
    EXPECT_EQ(model.codeText("err.busy", "DV-105"), model.t("err.busy") + suffix + "DV-105)");
    EXPECT_EQ(model.codeText("err.busy", "DV-105", "timeout"),
              model.t("err.busy") + suffix + "DV-105/timeout)");
    // A detail of 25 characters is left out whole, not shortened.
    EXPECT_EQ(model.codeText("err.busy", "DV-105", QString(25, u'a')),
              model.t("err.busy") + suffix + "DV-105)");
    // A key without a translation stands for itself, so the code still reaches the user.
    EXPECT_EQ(model.codeText("no.key", "DV-105"), "no.key" + suffix + "DV-105)");
}

TEST_F(ErrorTexts, WarningsOfTheHistory) {
    // The last field fills the sentence, here as the 5 days. An unknown kind such as "odd" shows
    // its key and gets DV-119.
    const HistoryEvent gap("2026-03-14 09:00", "warn", "gap", "5");
    EXPECT_EQ(model.warnText(gap),
              "The computer was off for more than 5 days; older messages were not labeled. Scan "
              "again." +
                  suffix + "DV-112)");
    const HistoryEvent odd("2026-03-14 09:00", "warn", "odd", "x");
    EXPECT_EQ(model.warnText(odd), "warn.odd" + suffix + "DV-119)");
    // Showing an old warning again must not add to the error log.
    EXPECT_EQ(lastNote(), std::make_pair(QString(), QString()));
}

TEST_F(ErrorTexts, UnexpectedAnswersPassOnTheirFirst24Characters) {
    // Here the text is cut instead of dropped: 100 characters go in, and the same 24 are shown and
    // noted.
    const QString answer(100, u'x');
    const QString detail(24, u'x');
    EXPECT_EQ(model.unexpected(answer), model.t("err.other") + suffix + "DV-198/" + detail + u')');
    EXPECT_EQ(lastNote(), std::make_pair(QString("DV-198"), detail));
}

TEST_F(ErrorTexts, FailNotesItsCode) {
    EXPECT_EQ(model.fail("rec.fail", "DV-114"), model.t("rec.fail") + suffix + "DV-114)");
    EXPECT_EQ(lastNote(), std::make_pair(QString("DV-114"), QString()));
}

TEST_F(ErrorTexts, EmptyOrCutOffAnswersAreNeverSuccess) {
    const QString other = model.t("err.other") + suffix;
    // nullopt means there is no failure to show, which holds for a cancelled run too. The "O" of a
    // cut-off "OK" must not pass for success.
    const std::pair<QString, std::optional<QString>> cases[] = {
        {"", other + "DV-198)"},
        {"O", other + "DV-198/O)"},
        {"garbage", other + "DV-198/garbage)"},
        {"ERR\tbusy", model.t("err.busy") + suffix + "DV-105)"},
        {"OK\t12", std::nullopt},
        {"CANCELLED", std::nullopt},
    };
    for (const auto& [answer, text] : cases)
        EXPECT_EQ(model.engineFailure(answer), text) << answer.toStdString();
}
