/*
 * Checks how a batch's content is sampled and judged. The positions are tested on their own, then
 * used on whole batches: a scripted client answers for the sampled ids, and the judgement turns
 * the answers into a verdict. One mismatch stops, no match at all holds, and otherwise the batch
 * goes on without the samples that stayed unknown. Verdict, remaining candidates, skip reasons and
 * alerts are compared together for each table row.
 */
#include "freespace/ContentSampling.h"
#include "tests/freespace/FakeMailClient.h"
#include "tests/freespace/PlanExport.h"

#include <gtest/gtest.h>

using Cleanup::ContentCheck;
using Cleanup::Reason;
using Cleanup::SampleVerdict;

namespace {

TEST(SamplePositions, EvenlySpreadWithBothEnds) {
    // The inner positions are i * (n - 1) / (count - 1), rounded with halves up: for 100 that is
    // 24.75, 49.5 and 74.25, so 25, 50 and 74. From 2 messages on both ends are taken, and zero or
    // a negative number gives no position.
    const QList<std::pair<int, QList<int>>> table{
        {-3, {}},
        {0, {}},
        {1, {0}},
        {2, {0, 1}},
        {3, {0, 2}},
        {24, {0, 23}},
        {25, {0, 24}},
        {49, {0, 48}},
        {50, {0, 25, 49}},
        {74, {0, 37, 73}},
        {75, {0, 25, 49, 74}},
        {100, {0, 25, 50, 74, 99}},
    };
    for (const auto& [n, positions] : table)
        EXPECT_EQ(Cleanup::samplePositions(n), positions) << "n = " << n;
}

TEST(SamplePositions, OneMoreForEveryFurther25) {
    // The division drops the remainder, so 74 gives 3 positions and 75 gives 4. Below 25 the
    // formula would give 1, while the table above wants both ends from 2 messages on.
    for (int n = 50; n <= 1000; ++n) {
        const QList<int> p = Cleanup::samplePositions(n);
        EXPECT_EQ(p.size(), n / 25 + 1) << n;
        EXPECT_EQ(p.front(), 0);
        EXPECT_EQ(p.back(), n - 1);
        EXPECT_TRUE(std::is_sorted(p.begin(), p.end()));
    }
}

// Answers each content question from a table: a verdict, or no entry at all.
class ScriptedContent : public FakeMailClient {
public:
    // An empty optional and a missing id come to the same: value() gives an empty optional for a
    // key it does not have, so the id gets no entry in the reply.
    QHash<QString, std::optional<ContentCheck>> verdicts;
    QList<QStringList> asked;
    QHash<QString, ContentCheck> contentCheck(const QList<Cleanup::ContentItem>& items) override {
        QHash<QString, ContentCheck> out;
        QStringList ids;
        for (const Cleanup::ContentItem& item : items) {
            ids.append(item.meta.outlookID);
            EXPECT_EQ(item.root, "/export/");
            if (const auto v = verdicts.value(item.meta.outlookID))
                out.insert(item.meta.outlookID, *v);
        }
        asked.append(ids);
        return out;
    }
};

QList<Cleanup::Candidate> batchOf(int n) {
    QList<Cleanup::Candidate> out;
    for (int i = 0; i < n; ++i)
        out.append({PlanExport::meta(QString::number(100 + i)), 10, "s"});
    return out;
}

// Must use the same offset as batchOf: position 24 is id 124 in both, or an answer would go to
// another message.
QString idAt(int position) {
    return QString::number(100 + position);
}

struct Case {
    const char* name;
    int n;
    QHash<int, std::optional<ContentCheck>> answers; // by position; absent: no entry
    SampleVerdict verdict;
    QList<int> alerts;                     // positions
    QHash<int, Reason> skipped;            // position -> reason; every other position goes on
    Reason others = Reason::notInManifest; // for positions not listed, when they are skipped too
    // Listed positions come first, then this flag gives the rest their reason. Each row that sets
    // it names its own reason, so the default above is not expected in any row.
    bool allSkipped = false;
};

TEST(ContentSample, Verdicts) {
    const auto M = ContentCheck::match, X = ContentCheck::mismatch, U = ContentCheck::unknown;
    const QList<Case> table{
        {"one message differing",
         1,
         {{0, X}},
         SampleVerdict::stop,
         {0},
         {{0, Reason::contentMismatch}}},
        {"the last of 25 differing",
         25,
         {{0, M}, {24, X}},
         SampleVerdict::stop,
         {24},
         {{24, Reason::contentMismatch}},
         Reason::batchHeld,
         true},
        {"one differs, one matches",
         25,
         {{0, X}, {24, M}},
         SampleVerdict::stop,
         {0},
         {{0, Reason::contentMismatch}},
         Reason::batchHeld,
         true},
        {"both unknown",
         25,
         {{0, U}, {24, U}},
         SampleVerdict::hold,
         {},
         {},
         Reason::contentUnknown,
         true},
        {"no answer at all", 25, {}, SampleVerdict::hold, {}, {}, Reason::contentUnknown, true},
        {"first matches, last unknown",
         25,
         {{0, M}, {24, U}},
         SampleVerdict::goOn,
         {},
         {{24, Reason::contentUnknown}}},
        {"first matches, last unanswered",
         25,
         {{0, M}},
         SampleVerdict::goOn,
         {},
         {{24, Reason::contentUnknown}}},
        {"every sample matches", 50, {{0, M}, {25, M}, {49, M}}, SampleVerdict::goOn, {}, {}},
        {"one alike, one unknown, one differs",
         50,
         {{0, M}, {25, U}, {49, X}},
         SampleVerdict::stop,
         {49},
         {{49, Reason::contentMismatch}},
         Reason::batchHeld,
         true},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        ScriptedContent client;
        for (auto it = c.answers.cbegin(); it != c.answers.cend(); ++it)
            client.verdicts.insert(idAt(it.key()), it.value());
        Cleanup::Outcome outcome;
        outcome.sampled = 4; // earlier batches' samples stay counted
        const QList<Cleanup::Candidate> checked = batchOf(c.n);
        const Cleanup::Sample sample = Cleanup::judgeSample("/export/", checked, client, outcome);

        const QList<int> positions = Cleanup::samplePositions(c.n);
        QStringList asked;
        for (const int p : positions)
            asked.append(idAt(p));
        EXPECT_EQ(client.asked, QList<QStringList>{asked});
        EXPECT_EQ(outcome.sampled, 4 + positions.size());
        EXPECT_EQ(sample.verdict, c.verdict);
        // Holding is not stopping: a batch without one match is skipped as a whole, yet this flag
        // stays false and no alert is raised.
        EXPECT_EQ(outcome.stoppedForContent, c.verdict == SampleVerdict::stop);

        QList<Cleanup::ContentAlert> alerts;
        for (const int p : c.alerts)
            alerts.append({checked[p].meta.subject, checked[p].meta.folder, checked[p].meta.path});
        EXPECT_EQ(outcome.contentAlerts, alerts);

        QList<Cleanup::Exclusion> skipped;
        QList<Cleanup::Candidate> goesOn;
        // Skipped messages are compared as a list, so they have to come in batch order: with the
        // last of 25 differing, the 24 held ones stand before the mismatch.
        for (int i = 0; i < c.n; ++i) {
            if (c.skipped.contains(i))
                skipped.append({checked[i].meta.path, c.skipped.value(i)});
            else if (c.allSkipped)
                skipped.append({checked[i].meta.path, c.others});
            else
                goesOn.append(checked[i]);
        }
        EXPECT_EQ(outcome.skipped, skipped);
        // With the last of 25 unknown, 24 candidates go on; after a stop or a hold the returned
        // batch has to be empty.
        EXPECT_EQ(sample.batch,
                  c.verdict == SampleVerdict::goOn ? goesOn : QList<Cleanup::Candidate>());
    }
}

} // namespace
