// Several presence questions in flight at once give what one question at a time gives: the
// answers are recorded in question order, a question left without an answer ends the recording
// there, a stop asks nothing new, and no question is still being asked when the call returns.
#include "freespace/MultiPlan.h"
#include "tests/freespace/FakeMailClient.h"
#include "tests/freespace/PlanExport.h"
#include "tests/support/FakeClock.h"

#include <QMap>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using Cleanup::Reason;

namespace {

constexpr auto kPatience = std::chrono::seconds(10);

// A mail client that answers `width` questions at once, each on the thread that asks it. With
// `laterFirst`, the first question of each pair waits until the second has been answered, so
// answers come back out of order; the questions named in `unanswered` (numbered from 1 in
// question order) answer none.
class ConcurrentClient final : public FakeMailClient {
public:
    ConcurrentClient(int width, bool laterFirst) : width_(width), laterFirst_(laterFirst) {}

    QSet<int> unanswered;
    int questions = 0; // how many the whole run asks
    int existsAtOnce() const override { return width_; }

    std::optional<QSet<QString>> existsBatch(const QStringList& ids) override {
        std::unique_lock held(lock_);
        // Questions reach the client in any order: each is known by its first id.
        const int number = (ids.front().toInt() - 1) / 40 + 1;
        asked.insert(number, ids);
        ++running_;
        mostAtOnce = std::max(mostAtOnce, running_);
        // Only a question that will be asked is waited for: one after the last, or after a
        // question left unanswered, may never be.
        const bool partnerAsked =
            number < questions &&
            std::none_of(unanswered.begin(), unanswered.end(), [&](int u) { return u < number; });
        if (laterFirst_ && number % 2 == 1 && partnerAsked)
            if (!changed_.wait_for(held, kPatience, [&] { return ended.contains(number + 1); }))
                waitedInVain = true;
        held.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(number % 3 == 0 ? 20 : 1));
        std::optional<QSet<QString>> answer;
        if (!unanswered.contains(number)) answer = OutlookGateway::existsBatch(ids);
        held.lock();
        --running_;
        ended.append(number);
        changed_.notify_all();
        return answer;
    }

    int running() {
        const std::lock_guard held(lock_);
        return running_;
    }

    // Read only once the questions have ended.
    QMap<int, QStringList> asked; // by question number, from 1
    QList<int> ended;             // question numbers in the order their answers came
    int mostAtOnce = 0;
    bool waitedInVain = false;

private:
    const int width_;
    const bool laterFirst_;
    std::mutex lock_;
    std::condition_variable changed_;
    int running_ = 0;
};

struct Seen {
    QList<std::pair<qsizetype, qsizetype>> progress;
    int batchesDone = 0;
};

class PresenceInFlight : public ::testing::Test {
protected:
    FakeClock clock{PlanExport::now()};

    // The messages 1..n held, but for `gone` (some in Deleted Items).
    static void hold(FakeMailClient& client, int n, const QList<int>& gone) {
        for (int i = 1; i <= n; ++i)
            client.add(PlanExport::meta(QString::number(i)));
        for (const int g : gone)
            client.messages[QString::number(g)].trashed = g % 2 == 0;
        for (const int g : gone)
            if (g % 2 == 1) client.messages.remove(QString::number(g));
    }

    static Cleanup::Presence ask(Cleanup::OutlookGateway& gateway, Cleanup::PresenceCache& cache,
                                 int n, Seen& seen,
                                 const std::function<bool()>& shouldContinue = {}) {
        return Cleanup::dropMissing(
            PlanExport::eligible(n), gateway, cache, 40,
            [&](qsizetype d, qsizetype t) {
                seen.progress.append({d, t});
            },
            [&] { ++seen.batchesDone; }, shouldContinue);
    }

    // 1, 2, ... n.
    static QList<int> numbers(int n) {
        QList<int> out;
        for (int i = 1; i <= n; ++i)
            out.append(i);
        return out;
    }

    // The ids of question q (from 0) of 40.
    static QStringList slice(qsizetype q, int n) {
        QStringList ids;
        for (qsizetype i = 40 * q + 1; i <= std::min<qsizetype>(40 * q + 40, n); ++i)
            ids.append(QString::number(i));
        return ids;
    }

    static QList<bool> needsCheck(const Cleanup::PresenceCache& cache, int n) {
        QList<bool> out;
        for (int i = 1; i <= n; ++i)
            out.append(cache.needsCheck(QString::number(i), PlanExport::now()));
        return out;
    }
};

TEST_F(PresenceInFlight, RecordsWhatOneQuestionAtATimeRecords) {
    struct Case {
        const char* what;
        int messages;
        QList<int> gone;
        QSet<int> unanswered; // questions without an answer, from 1
    };
    const Case cases[] = {
        {"every question answered", 330, {5, 77, 120, 200, 201, 330}, {}},
        {"40/40/20 with the second unanswered", 100, {3, 50, 90}, {2}},
        {"the last unanswered", 330, {5, 320}, {9}},
        {"the first unanswered", 120, {1, 100}, {1}},
    };
    for (const Case& c : cases) {
        for (const int width : {2, 3, 4}) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << width << " at once");
            FakeMailClient oneByOne;
            hold(oneByOne, c.messages, c.gone);
            oneByOne.unansweredExistsQuestions = c.unanswered;
            Cleanup::PresenceCache expectedCache(7200);
            Seen expected;
            const Cleanup::Presence sequential = ask(oneByOne, expectedCache, c.messages, expected);

            ConcurrentClient client(width, true);
            hold(client, c.messages, c.gone);
            client.unanswered = c.unanswered;
            client.questions = (c.messages + 39) / 40;
            Cleanup::PresenceCache cache(7200);
            Seen seen;
            const Cleanup::Presence r = ask(client, cache, c.messages, seen);

            EXPECT_EQ(client.running(), 0); // nothing asked after the return
            EXPECT_EQ(client.ended.size(), client.asked.size());
            EXPECT_FALSE(client.waitedInVain);
            EXPECT_LE(client.mostAtOnce, width);
            EXPECT_GE(client.mostAtOnce, 2);
            EXPECT_EQ(r.complete, sequential.complete);
            EXPECT_EQ(r.plan, sequential.plan);
            EXPECT_EQ(seen.progress, expected.progress);
            EXPECT_EQ(seen.batchesDone, expected.batchesDone);
            EXPECT_EQ(needsCheck(cache, c.messages), needsCheck(expectedCache, c.messages));
            // The questions are the same slices, whatever order their answers came in.
            EXPECT_EQ(client.asked.firstKey(), 1);
            EXPECT_EQ(client.asked.lastKey(), client.asked.size());
            for (auto q = client.asked.cbegin(); q != client.asked.cend(); ++q)
                EXPECT_EQ(q.value(), slice(q.key() - 1, c.messages));
            if (c.unanswered.isEmpty()) {
                EXPECT_EQ(client.asked.values(), oneByOne.existsQuestions);
                EXPECT_NE(client.ended.front(), 1); // the second answer came first
            }
        }
    }
}

TEST_F(PresenceInFlight, AStopAsksNothingNewAndRecordsWhatWasAsked) {
    for (const int allowed : {0, 1, 2, 5}) {
        SCOPED_TRACE(testing::Message() << allowed << " questions allowed");
        ConcurrentClient client(4, false);
        hold(client, 400, {7, 45, 130});
        Cleanup::PresenceCache cache(7200);
        Seen seen;
        int consulted = 0;
        const Cleanup::Presence r =
            ask(client, cache, 400, seen, [&] { return consulted++ < allowed; });
        EXPECT_EQ(client.running(), 0);
        EXPECT_FALSE(r.complete);
        EXPECT_EQ(client.asked.keys(), numbers(allowed));
        EXPECT_EQ(consulted, allowed + 1); // never asked again once it said no
        EXPECT_EQ(seen.batchesDone, allowed);
        EXPECT_EQ(seen.progress.back(), (std::pair<qsizetype, qsizetype>{40 * allowed, 400}));
        for (int i = 1; i <= 400; ++i)
            EXPECT_EQ(cache.needsCheck(QString::number(i), PlanExport::now()), i > 40 * allowed)
                << i;
        QList<Cleanup::Exclusion> gone;
        for (const int g : {7, 45, 130})
            if (g <= 40 * allowed)
                gone.append({PlanExport::meta(QString::number(g)).path, Reason::notInOutlook});
        EXPECT_EQ(r.plan.excluded, gone);
    }
}

} // namespace
