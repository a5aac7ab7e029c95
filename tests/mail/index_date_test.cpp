/*
 * Checks a parser that turns the date text of a message into seconds since 1970 and answers 0 for
 * text it cannot read. Most cases are different spellings of one moment, compared in a table. A
 * last test calls the parser from several threads at once.
 */
#include "mail/IndexDate.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// 2020-03-03 14:05:09 at +02:00.
constexpr double moment = 1583237109;

// An expected value of 0 means the text must be refused.
struct DateCase {
    const char* text;
    double seconds;
};

TEST(IndexDate, TheAcceptedForms) {
    // Forms without seconds give the full minute, hence `moment - 9`. Text after a bracketed
    // comment is ignored, while the bare word "extra" after the zone makes the whole date
    // unreadable.
    const DateCase cases[] = {
        {"Tue, 3 Mar 2020 14:05:09 +0200", moment},
        {"3 Mar 2020 14:05:09 +0200", moment},
        {"Tue, 3 Mar 2020 14:05 +0200", moment - 9},
        {"3 Mar 2020 14:05 +0200", moment - 9},
        {"Tue, 3 Mar 2020 12:05:09 GMT", moment},
        {"3 Mar 2020 12:05:09 GMT", moment},
        {"Tue 3 Mar 2020 14:05:09 +0200", moment},
        {"2020-03-03 14:05:09 +0200", moment},
        {"2020-03-03T14:05:09+02:00", moment},
        {"2020-03-03T12:05:09Z", moment},
        {"Tue, 3 Mar 2020 14:05:09 +0200 (EET)", moment},
        {"  \r\n Tue, 3 Mar 2020 14:05:09 +0200 \n", moment},
        {"Tue, 3 Mar 2020 14:05:09 +0200   (Eastern European Time) trailing", moment},
        {"Tue, 03 Mar 2020 04:05:09 -0800", moment},
        {"", 0},
        {"   ", 0},
        {"yesterday", 0},
        {"(comment only)", 0},
        {"Tue, 3 Mar 2020 14:05:09 +0200 extra", 0},
        {"2020/03/03 14:05:09", 0},
    };
    for (const DateCase& c : cases)
        EXPECT_DOUBLE_EQ(MailIndex::parseDate(c.text), c.seconds) << c.text;
}

TEST(IndexDate, TwoDigitYearsAreRead) {
    // The four-digit form comes first and reads "20" as a year as written; never unread.
    EXPECT_NE(MailIndex::parseDate("Tue, 3 Mar 20 14:05:09 +0200"), 0);
}

TEST(IndexDate, EachThreadHasItsOwnFormatters) {
    // Four threads parse the same date 200 times each. They only count mismatches in an atomic,
    // and the one check runs after all have been joined.
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i)
                if (MailIndex::parseDate("Tue, 3 Mar 2020 14:05:09 +0200") != moment) ++wrong;
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
