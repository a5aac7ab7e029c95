/*
 * Checks two stages of planning a cleanup over several exports. The PlanAll tests build exports A
 * and B on disk and examine which export owns a message, whose ledger row counts and how progress
 * is reported. The Presence tests need no exports: they ask a fake mail client in batches which
 * planned messages still exist, and keep the answers in a cache that later calls share. Expected
 * lists are compared in order, so the order of the roots and of the exclusions is part of what is
 * tested.
 */
#include "freespace/MultiPlan.h"
#include "tests/freespace/FakeMailClient.h"
#include "tests/freespace/PlanExport.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestHome.h"

#include <QFile>

using Cleanup::Reason;
using Cleanup::Status;
using testing_support::baseDir;

namespace {

class PlanAll : public HomeTest {
protected:
    PlanExport a{baseDir() + "/A/"};
    PlanExport b{baseDir() + "/B/"};

    // Fixes all arguments but the roots and the progress callback, so differences between two
    // plans come from the exports and their order.
    Cleanup::MultiPlan planAll(const QStringList& roots, const Cleanup::Progress& progress = {}) {
        return Cleanup::planAll(roots, {}, PlanExport::now(), true, std::nullopt, false, progress);
    }
};

TEST_F(PlanAll, TheFirstExportListingAMessageOwnsIt) {
    const Cleanup::Meta m = PlanExport::meta("1"), n = PlanExport::meta("2"),
                        k = PlanExport::meta("3");
    a.add(m);
    a.add(n);
    b.add(m);
    b.add(n);
    b.add(k);
    // A still lists n but lacks its file. Since A comes first it owns n, which is excluded as
    // missing instead of being taken from B.
    QFile::remove(a.root() + n.path); // the owner's copy is missing: the other copy does not help
    a.write();
    b.write();
    const Cleanup::MultiPlan p = planAll({a.root(), b.root()});
    ASSERT_EQ(p.plan.eligible.size(), 2);
    EXPECT_EQ(p.plan.eligible[0].meta.outlookID, "1");
    EXPECT_EQ(p.plan.eligible[1].meta.outlookID, "3");
    // Only eligible messages have an entry: 1 from A, 3 from B because A does not list it, and
    // none for 2.
    EXPECT_EQ(p.rootOf, (QHash<QString, QString>{{"1", a.root()}, {"3", b.root()}}));
    EXPECT_EQ(p.plan.excluded, (QList<Cleanup::Exclusion>{{n.path, Reason::fileMissing}}));
    EXPECT_EQ(p.roots, (QStringList{a.root(), b.root()}));
    EXPECT_TRUE(p.legacyRoots.isEmpty());
    // The order of the roots decides the owner.
    EXPECT_EQ(planAll({b.root(), a.root()}).rootOf.value("1"), b.root());
}

TEST_F(PlanAll, TheNewestLedgerRowOfAnyExportCounts) {
    const Cleanup::Meta m = PlanExport::meta("1"), n = PlanExport::meta("2");
    // Both exports hold both messages, so A, the first root, owns them and only the ledgers can
    // make a difference.
    for (PlanExport* e : {&a, &b}) {
        e->add(m);
        e->add(n);
        e->write();
    }
    // B removed m later than A restored it; A's own ledger marks n removed, whatever B says.
    ASSERT_TRUE(a.record(m, Status::restored, "2026-03-01 10:00:00"));
    ASSERT_TRUE(b.record(m, Status::deleted, "2026-03-02 10:00:00"));
    ASSERT_TRUE(a.record(n, Status::deleted, "2026-03-01 10:00:00"));
    ASSERT_TRUE(b.record(n, Status::restored, "2026-03-05 10:00:00"));
    const Cleanup::MultiPlan p = planAll({a.root(), b.root()});
    EXPECT_TRUE(p.plan.eligible.isEmpty());
    EXPECT_EQ(p.plan.excluded, (QList<Cleanup::Exclusion>{{m.path, Reason::alreadyDeleted},
                                                          {n.path, Reason::alreadyDeleted}}));
    // What each export holds, and how many of its messages have left the mail client.
    EXPECT_EQ(p.held, (QHash<QString, Cleanup::Held>{{a.root(), {2, 2}}, {b.root(), {2, 1}}}));
    // A newer restore in B frees m again; an equal time keeps the earlier root's row.
    ASSERT_TRUE(b.record(m, Status::restored, "2026-03-03 10:00:00"));
    // The one is m, whose newest row is now B's restore of March 3; n stays excluded through A's
    // ledger.
    EXPECT_EQ(planAll({a.root(), b.root()}).plan.eligible.size(), 1);
    ASSERT_TRUE(a.record(m, Status::restored, "2026-03-04 10:00:00"));
    ASSERT_TRUE(b.record(m, Status::deleted, "2026-03-04 10:00:00"));
    // Both rows carry March 4, 10:00. A's restore wins because A is the earlier root; if the later
    // root won, m would be excluded and the count 0.
    EXPECT_EQ(planAll({a.root(), b.root()}).plan.eligible.size(), 1);
}

TEST_F(PlanAll, LegacyExportsAndMessagesWithoutOwner) {
    const Cleanup::Meta m = PlanExport::meta("1");
    Cleanup::Meta noId = PlanExport::meta("2");
    a.add(m);
    a.add(noId);
    b.add(m);
    a.rows().append({"Work/Inbox/none.eml", 3, "aa", ""}); // no metadata
    // A second metadata entry for the same path, now without an id. Such a message can have no
    // owner: the plan lists it neither as eligible nor as excluded.
    noId.outlookID.clear();
    a.addMeta(noId);
    a.write();
    b.write(false);
    ASSERT_TRUE(b.record(m, Status::deleted, "2027-01-01 10:00:00")); // a legacy ledger: ignored
    // B comes first and lists m too, but as a legacy export it owns nothing, so m falls to A. B's
    // ledger row of 2027, the newest of all, does not exclude it either.
    const Cleanup::MultiPlan p = planAll({b.root(), a.root()});
    EXPECT_EQ(p.legacyRoots, QStringList{b.root()});
    EXPECT_EQ(p.roots, QStringList{a.root()});
    ASSERT_EQ(p.plan.eligible.size(), 1);
    EXPECT_EQ(p.plan.excluded,
              (QList<Cleanup::Exclusion>{{"Work/Inbox/none.eml", Reason::noMetadata}}));

    int calls = 0;
    const Cleanup::MultiPlan none = planAll({}, [&](qsizetype, qsizetype) { ++calls; });
    // No roots is a valid call: it gives an empty plan, and progress is not called even once.
    EXPECT_EQ(none, Cleanup::MultiPlan());
    EXPECT_EQ(calls, 0);
}

TEST_F(PlanAll, ProgressRunsOverTheMetadataOfAllExports) {
    for (int i = 0; i < 30; ++i)
        a.add(PlanExport::meta(QString::number(100 + i)));
    for (int i = 0; i < 10; ++i)
        b.add(PlanExport::meta(QString::number(200 + i)));
    a.write();
    b.write();
    QList<std::pair<qsizetype, qsizetype>> seen;
    // A is passed twice but counted once; otherwise the total would be 70, not 40.
    planAll({a.root(), a.root(), b.root()}, [&](qsizetype d, qsizetype t) { seen.append({d, t}); });
    // A reports its start, a step after 25 entries and its end at 30; B starts from that same 30,
    // hence the repeated pair, and ends at 40.
    EXPECT_EQ(seen, (QList<std::pair<qsizetype, qsizetype>>{
                        {0, 40}, {25, 40}, {30, 40}, {30, 40}, {40, 40}}));
}

class Presence : public ::testing::Test {
protected:
    FakeClock clock{PlanExport::now()};
    FakeMailClient client;
    Cleanup::PresenceCache cache{7200};

    // Puts messages first to last, both included, into the client; the tests then remove some to
    // make them missing.
    void hold(int first, int last) {
        for (int i = first; i <= last; ++i)
            client.add(PlanExport::meta(QString::number(i)));
    }
};

TEST_F(Presence, AskedInBatchesAndGoneOnesExcluded) {
    hold(1, 100);
    client.messages.remove("5");
    // Still in the client but in the trash, which must count as missing just like the removed
    // message 5.
    client.messages["77"].trashed = true;
    QList<std::pair<qsizetype, qsizetype>> seen;
    int done = 0;
    const Cleanup::Presence r = Cleanup::dropMissing(
        PlanExport::eligible(100), client, cache, 40,
        [&](qsizetype d, qsizetype t) {
            seen.append({d, t});
        },
        [&] { ++done; });
    EXPECT_TRUE(r.complete);
    // A hundred ids in batches of 40 make questions of 40, 40 and 20. Progress reports the start
    // and each answer, the other callback only the three answers.
    ASSERT_EQ(client.existsQuestions.size(), 3);
    EXPECT_EQ(client.existsQuestions[0].size(), 40);
    EXPECT_EQ(client.existsQuestions[1].size(), 40);
    EXPECT_EQ(client.existsQuestions[2].size(), 20);
    EXPECT_EQ(seen,
              (QList<std::pair<qsizetype, qsizetype>>{{0, 100}, {40, 100}, {80, 100}, {100, 100}}));
    EXPECT_EQ(done, 3);
    EXPECT_EQ(r.plan.eligible.size(), 98);
    EXPECT_EQ(r.plan.excluded,
              (QList<Cleanup::Exclusion>{{PlanExport::meta("5").path, Reason::notInOutlook},
                                         {PlanExport::meta("77").path, Reason::notInOutlook}}));

    // Within the ttl nothing is asked again, and the gone stay excluded.
    const Cleanup::Presence again = Cleanup::dropMissing(PlanExport::eligible(100), client, cache,
                                                         40, [&](qsizetype d, qsizetype t) {
                                                             seen.append({d, t});
                                                         });
    EXPECT_TRUE(again.complete);
    EXPECT_EQ(client.existsQuestions.size(), 3);
    // The total counts the ids that need asking, not the plan's size. All are cached now, so the
    // only new report is 0 of 0.
    EXPECT_EQ(seen.back(), (std::pair<qsizetype, qsizetype>{0, 0}));
    // The second plan is built from the cache alone and has to match the first, with 5 and 77
    // excluded again.
    EXPECT_EQ(again.plan, r.plan);
}

TEST_F(Presence, AnUnansweredBatchStopsButKeepsWhatWasLearned) {
    hold(1, 100);
    client.messages.remove("3");  // in the first batch
    client.messages.remove("50"); // in the second, never answered
    // The second question gets no answer, so the third batch must not be asked.
    client.unansweredExistsQuestions = {2};
    int done = 0;
    const Cleanup::Presence r =
        Cleanup::dropMissing(PlanExport::eligible(100), client, cache, 40, {}, [&] { ++done; });
    EXPECT_FALSE(r.complete);
    EXPECT_EQ(client.existsQuestions.size(), 2);
    EXPECT_EQ(done, 1);
    // Message 50 is missing as well, but nobody said so: without an answer a message is not
    // excluded.
    EXPECT_EQ(r.plan.excluded,
              (QList<Cleanup::Exclusion>{{PlanExport::meta("3").path, Reason::notInOutlook}}));
    EXPECT_FALSE(cache.needsCheck("1", PlanExport::now()));
    // The first forty answers were recorded before the stop; 41 belongs to the unanswered batch
    // and has to be asked again.
    EXPECT_TRUE(cache.needsCheck("41", PlanExport::now()));

    int asked = 0;
    const Cleanup::Presence stopped = Cleanup::dropMissing(PlanExport::eligible(100), client, cache,
                                                           40, {}, {}, [&] { return asked++ < 1; });
    EXPECT_FALSE(stopped.complete);
    EXPECT_EQ(client.existsQuestions.size(), 3); // one more batch, then the stop
}

TEST_F(Presence, CacheTtlBoundaries) {
    // The first list holds the ids found, the second those asked about: 1 is present, 2 is gone.
    cache.record({"1"}, {"1", "2"}, PlanExport::now());
    EXPECT_FALSE(cache.needsCheck("1", PlanExport::now().addSecs(7199)));
    // The limit itself is already too old: with a ttl of 7200 an answer is used up to second 7199.
    EXPECT_TRUE(cache.needsCheck("1", PlanExport::now().addSecs(7200)));
    EXPECT_FALSE(
        cache.needsCheck("1", PlanExport::now().addSecs(-60))); // recorded in the future: fresh
    EXPECT_FALSE(cache.needsCheck("2", PlanExport::now().addYears(3))); // gone stays gone
    EXPECT_TRUE(cache.needsCheck("3", PlanExport::now()));
    // An empty answer makes a present id gone; a later present answer brings it back.
    cache.record({}, {"1"}, PlanExport::now());
    EXPECT_TRUE(cache.isGone("1"));
    // Only ids in the asked list are recorded, so the 9 in the answer leaves no trace, while 1
    // becomes present again.
    cache.record({"1", "9"}, {"1"}, PlanExport::now());
    EXPECT_FALSE(cache.isGone("1"));
    EXPECT_TRUE(cache.needsCheck("9", PlanExport::now())); // answered but never asked: ignored
    // Forgets gone ids as well, which no passing of time would do.
    cache.reset();
    for (const char* id : {"1", "2"})
        EXPECT_TRUE(cache.needsCheck(id, PlanExport::now()));
    EXPECT_EQ(Cleanup::PresenceCache().ttl(), 600);
}

TEST_F(Presence, ExcludeGoneMovesOnlyTheGone) {
    cache.record({"1", "3"}, {"1", "2", "3"}, PlanExport::now());
    Cleanup::Plan p = PlanExport::eligible(3);
    // An exclusion the plan already has must survive and stay in front; the gone message is added
    // behind it.
    p.excluded = {{"x.eml", Reason::unread}};
    // Works from the cache alone, without a question to the client. Of messages 1 to 3 only 2 was
    // asked about and not found, so two stay eligible.
    const Cleanup::Plan out = Cleanup::excludeGone(p, cache);
    EXPECT_EQ(out.eligible.size(), 2);
    EXPECT_EQ(out.excluded,
              (QList<Cleanup::Exclusion>{{"x.eml", Reason::unread},
                                         {PlanExport::meta("2").path, Reason::notInOutlook}}));
    EXPECT_EQ(Cleanup::excludeGone(Cleanup::Plan(), cache), Cleanup::Plan());
}

} // namespace
