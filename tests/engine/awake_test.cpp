/*
 * Plays sequences of begin and end calls against a keep-awake double and checks after every step
 * that at most one system activity is held, however many jobs overlap. The calls are counted in
 * state shared by the whole process.
 */
#include "engine/Awake.h"
#include "platform/KeepAwakeDouble.h"

#include <gtest/gtest.h>

namespace {

// A step: begin with a reason, or end when the reason is null.
struct Step {
    const char* begin;
    bool activeAfter;
};

TEST(Awake, OneActivityWhileAnyJobRunsCarryingTheFirstReason) {
    const struct {
        const char* name;
        std::vector<Step> steps;
        QStringList reasons; // of the activities begun, in order
    } cases[] = {
        {"overlapping jobs",
         {{"Export Dovane în curs", true},
          {"Mutare export Dovane", true},
          {nullptr, true},
          {nullptr, false}},
         {"Export Dovane în curs"}},
        {"end without begin",
         {{nullptr, false}, {"Free up Dovane în curs", true}, {nullptr, false}},
         {"Free up Dovane în curs"}},
        {"one after the other",
         {{"Ștergere export Dovane", true},
          {nullptr, false},
          {"Restaurare Dovane în curs", true},
          {nullptr, false}},
         {"Ștergere export Dovane", "Restaurare Dovane în curs"}},
        {"extra ends do not go below zero",
         {{"a", true}, {nullptr, false}, {nullptr, false}, {"b", true}, {nullptr, false}},
         {"a", "b"}},
    };
    for (const auto& c : cases) {
        // The double is new for each row but the count inside Awake is not, so every row has to
        // finish with nothing active or it would disturb the next one.
        platform::KeepAwakeDouble keepAwake;
        for (const Step& s : c.steps) {
            if (s.begin)
                Awake::begin(QString::fromUtf8(s.begin));
            else
                Awake::end();
            EXPECT_EQ(Awake::active(), s.activeAfter) << c.name;
            EXPECT_EQ(keepAwake.held(), s.activeAfter ? 1 : 0) << c.name;
        }
        // A begin that joins a running activity adds no reason: two overlapping jobs leave one
        // entry, two jobs in sequence leave two.
        EXPECT_EQ(keepAwake.reasons(), c.reasons) << c.name;
    }
}

} // namespace
