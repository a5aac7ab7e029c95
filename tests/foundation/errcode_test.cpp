/*
 * Maps words to DV codes and compares the results with literal tables. Three functions each turn a
 * word into a code and give a catch-all code when they don't know it, and a few codes are plain
 * constants. The tables hold known words next to unknown ones, so both the matches and the
 * fallbacks are pinned down.
 */
#include "foundation/ErrCode.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* word;
    const char* code;
};

TEST(ErrCode, EngineRefusals) {
    // Two words may share a code, as not-running and unreachable do with DV-102. Matching is by
    // exact case: busy gives DV-105, but Busy falls through to DV-199, like an empty word.
    const Case cases[] = {{"new-outlook", "DV-101"}, {"not-running", "DV-102"},
                          {"unreachable", "DV-102"}, {"automation", "DV-103"},
                          {"no-config", "DV-104"},   {"busy", "DV-105"},
                          {"Busy", "DV-199"},        {"", "DV-199"},
                          {"other", "DV-199"}};
    for (const Case& c : cases)
        EXPECT_EQ(ErrCode::engine(c.word), c.code) << c.word;
}

TEST(ErrCode, EngineWarnings) {
    const Case cases[] = {{"folder-mismatch", "DV-110"},
                          {"row-error", "DV-111"},
                          {"gap", "DV-112"},
                          {"recovered", "DV-113"},
                          {"folder-gone", "DV-115"},
                          {"pending", "DV-119"},
                          {"", "DV-119"}};
    for (const Case& c : cases)
        EXPECT_EQ(ErrCode::warn(c.word), c.code) << c.word;
}

TEST(ErrCode, ExportFailures) {
    const Case cases[] = {
        {"exp.failed", "DV-301"},         {"exp.nothing", "DV-302"},
        {"exp.noSpace", "DV-303"},        {"exp.lowDisk", "DV-305"},
        {"exp.diskLow", "DV-306"},        {"exp.est.tooBigLocal", "DV-307"},
        {"exp.est.tooBigDest", "DV-308"}, {"exp.aborted", "DV-309"},
        {"exp.unaccounted", "DV-310"},    {"exp.restartFirst", "DV-311"},
        {"exp.destWrite", "DV-314"},      {"exp.destFat", "DV-315"},
        {"exp.copyFailed", "DV-316"},     {"exp.unknown", "DV-399"},
        {"EXP.FAILED", "DV-399"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrCode::exportFailure(c.word), c.code) << c.word;
}

TEST(ErrCode, FixedCodes) {
    // These codes fill gaps in the tables above: DV-114 lies between the warnings DV-113 and
    // DV-115, and DV-304 between the export failures DV-303 and DV-305.
    EXPECT_EQ(ErrCode::recovery, "DV-114");
    EXPECT_EQ(ErrCode::orphanEngine, "DV-191");
    EXPECT_EQ(ErrCode::unexpectedReply, "DV-198");
    EXPECT_EQ(ErrCode::exportPartial, "DV-304");
    EXPECT_EQ(ErrCode::exportInterrupted, "DV-312");
    EXPECT_EQ(ErrCode::reconciled, "DV-313");
}

} // namespace
