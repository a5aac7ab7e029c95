/*
 * Runs one message received in mid-2023 through a table of rules and checks the label each gives,
 * where an empty label means the rule does not apply.
 */
#include "standin/Labeling.h"

#include <gtest/gtest.h>

#include <QDateTime>

TEST(Labeling, LabelPerRuleKind) {
    Mailbox::Message m;
    m.facts.received = QDateTime(QDate(2023, 6, 1), QTime(12, 0)).toSecsSinceEpoch();
    struct Case {
        const char* kind;
        const char* value;
        const char* label;
    };
    // Pieces of an "S" list are not trimmed, so " 2023" misses.
    const Case cases[] = {
        {"D", "Clients", "Clients"},
        {"F", " Projects ", "Projects"},
        {"Y", "Clients", "Clients 2023"},
        {"S", "2022,2023", "2023"},
        {"S", "2022, 2023", ""},
        {"S", "2021", ""},
        {"D", "  ", ""},
        {"d", "Clients", ""},
    };
    for (const Case& c : cases) {
        const ConfigRow row{c.kind, "5", "Lucru", "Inbox", c.value, false, 0, "", true};
        EXPECT_EQ(Labeling::labelFor(row, m), c.label) << c.kind << " " << c.value;
    }
}
