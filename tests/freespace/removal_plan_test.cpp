/*
 * Checks which messages of an export may be removed, which reason holds back the others, and how
 * both are put into text. PlanExport builds the export: add() puts the mail file on disk at once,
 * while rows and metadata wait in memory until write(), so a test adds, spoils a row or a file,
 * writes, and then plans. Cleanup::plan reads the result against a fixed clock and returns
 * eligible and excluded messages, both compared in order. The later tests call the keep rule, the
 * reason texts and the fingerprint directly, mostly without an export.
 */
#include "freespace/CleanupPlan.h"
#include "tests/freespace/PlanExport.h"
#include "tests/support/TestHome.h"

#include <QFile>

using Cleanup::Reason;
using Cleanup::Status;
using testing_support::baseDir;
using testing_support::writeFile;

namespace {

class RemovalPlan : public HomeTest {
protected:
    // The root ends in a slash because file paths are made by plain joining, root + path.
    PlanExport ex{baseDir() + "/Dovane-Export_2026-03-01_1000/"};

    // Needs ex.write() first: without a manifest the plan comes back empty. An unset `allowed`
    // means no limit on accounts, and default filters mean the usual keep rule.
    Cleanup::Plan planned(bool rehash = true, std::optional<QSet<QString>> allowed = {},
                          Cleanup::Filters filters = {}) {
        return Cleanup::plan(ex.root(), filters, PlanExport::now(), rehash, allowed);
    }
    // The file rewritten with other bytes of the same size.
    void alter(const Cleanup::Meta& m) {
        // The size stays equal so that the size test passes and the hash alone can tell. The
        // manifest row keeps the hash of the old content, as it was taken in add().
        QByteArray data = PlanExport::content(m);
        data[data.size() - 3] = 'X';
        writeFile(ex.root() + m.path, data);
    }
    static QStringList eligibleIds(const Cleanup::Plan& p) {
        QStringList ids;
        for (const Cleanup::Candidate& c : p.eligible)
            ids.append(c.meta.outlookID);
        return ids;
    }
};

// Each message below could be excluded for more than one reason; the first test in the plan's
// order decides, and only the messages no test holds back are eligible.
TEST_F(RemovalPlan, TheFirstTestDecides) {
    using M = Cleanup::Meta;
    // Filled in the order the messages are added. The plan lists its exclusions in manifest order,
    // so a new case has to be put in `expected` at the same point where its row is added.
    QList<Cleanup::Exclusion> expected;
    auto expect = [&](const M& m, Reason r) { expected.append({m.path, r}); };

    M noMeta = PlanExport::meta("1");
    // Without metadata there is no id to ask the mail client for, so this comes before the missing
    // file.
    ex.addRow({noMeta.path, 5, "aa", ""}); // no file either
    expect(noMeta, Reason::noMetadata);

    M emptyId = PlanExport::meta("2");
    ex.add(emptyId);
    QFile::remove(ex.root() + emptyId.path);
    M stored = emptyId;
    stored.outlookID.clear();
    // A second metadata entry for the same path, now without an id. The later entry counts: with
    // the first one the message would have an id and end as fileMissing, since its file is gone.
    ex.addMeta(stored);
    expect(emptyId, Reason::noOutlookID);

    // An id has to be a number: "3x" counts as no id, and so does the folder id "F7" below,
    // although that message's own id "4" is fine.
    M letters = PlanExport::meta("3x");
    ex.add(letters);
    expect(letters, Reason::noOutlookID);
    M folderLetters = PlanExport::meta("4");
    folderLetters.folderID = "F7";
    ex.add(folderLetters);
    expect(folderLetters, Reason::noOutlookID);

    // Also recorded as deleted, which shows that the account is tested before the removal ledger.
    M otherAccount = PlanExport::meta("5");
    otherAccount.account = "Gone";
    ex.add(otherAccount);
    ASSERT_TRUE(ex.record(otherAccount, Status::deleted));
    expect(otherAccount, Reason::unsupportedAccount);

    for (const Status s : {Status::pending, Status::deleted, Status::purged, Status::emptied}) {
        M removed = PlanExport::meta(QString::number(10 + int(s)));
        ex.add(removed);
        QFile::remove(ex.root() + removed.path); // never looked at
        // The older failed row alone would leave the message eligible. The state recorded after it
        // decides, and the absent file shows that the ledger is asked before the disk.
        ASSERT_TRUE(ex.record(removed, Status::failed, "2026-01-01 10:00:00"));
        ASSERT_TRUE(ex.record(removed, s));
        expect(removed, Reason::alreadyDeleted);
    }
    // A failed removal and a restored message are both still in the mail client, so they may be
    // removed again. For the restored one the earlier deleted row no longer counts.
    M failed = PlanExport::meta("20"), restored = PlanExport::meta("21");
    ex.add(failed);
    ex.add(restored);
    ASSERT_TRUE(ex.record(failed, Status::failed));
    ASSERT_TRUE(ex.record(restored, Status::deleted, "2026-01-01 10:00:00"));
    ASSERT_TRUE(ex.record(restored, Status::restored));

    // Two files of one message, id 30. The first takes the id and stays eligible; the second is
    // held back as a repeat before its unread state is looked at.
    M first = PlanExport::meta("30", "30a"), second = PlanExport::meta("30", "30b");
    second.isRead = false;
    ex.add(first);
    ex.add(second);
    expect(second, Reason::sameMessage);
    // A copy that is itself held back does not take the id. The file of 31a is gone, so 31b stands
    // for message 31 and is eligible.
    M missingFirst = PlanExport::meta("31", "31a"), laterCopy = PlanExport::meta("31", "31b");
    ex.add(missingFirst);
    QFile::remove(ex.root() + missingFirst.path);
    ex.add(laterCopy);
    expect(missingFirst, Reason::fileMissing);

    M missingFlagged = PlanExport::meta("40");
    missingFlagged.flag = 1;
    ex.add(missingFlagged);
    QFile::remove(ex.root() + missingFlagged.path);
    expect(missingFlagged, Reason::fileMissing);
    M noSize = PlanExport::meta("41"), otherSize = PlanExport::meta("42");
    ex.add(noSize);
    // rows().last() is the row just added, so each change must follow its own add(). A size of -1
    // stands for an unknown one and matches no file, just as a size one byte off does.
    ex.rows().last().bytes = -1;
    ex.add(otherSize);
    ex.rows().last().bytes += 1;
    expect(noSize, Reason::sizeChanged);
    expect(otherSize, Reason::sizeChanged);
    M noSha = PlanExport::meta("43"), otherBytes = PlanExport::meta("44"),
      upper = PlanExport::meta("45");
    ex.add(noSha);
    ex.rows().last().sha.clear();
    ex.add(otherBytes);
    alter(otherBytes);
    ex.add(upper);
    // The same hash in capitals is refused too: the comparison is by exact text.
    ex.rows().last().sha = ex.rows().last().sha.toUpper();
    expect(noSha, Reason::hashChanged);
    expect(otherBytes, Reason::hashChanged);
    expect(upper, Reason::hashChanged);
    M broken = PlanExport::meta("46"), otherMessage = PlanExport::meta("47");
    broken.isRead = false; // the copy decides before the keep rule
    ex.add(broken);
    const QByteArray noHeaderEnd = "From: a@example.org\r\nSubject: cut";
    writeFile(ex.root() + broken.path, noHeaderEnd);
    // Size and hash are made to fit the cut file, so both earlier tests pass and the copy itself
    // is judged: its headers have no blank line after them.
    ex.rows().last().bytes = noHeaderEnd.size();
    ex.rows().last().sha = PlanExport::sha(noHeaderEnd);
    ex.add(otherMessage);
    // The file is intact, but its Message-ID is not the one the manifest names, so it is not a
    // copy of that message.
    ex.rows().last().messageID = "<someone-else@x>";
    expect(broken, Reason::invalidCopy);
    expect(otherMessage, Reason::invalidCopy);

    // Unread comes before flagged. Flag 2, a completed flag, holds nothing back, so 52 is
    // eligible. The recent one came four days before the fixed clock, within the 30 days kept.
    M unreadFlagged = PlanExport::meta("50"), flagged = PlanExport::meta("51"),
      completed = PlanExport::meta("52"), recent = PlanExport::meta("53");
    unreadFlagged.isRead = false;
    unreadFlagged.flag = 1;
    flagged.flag = 1;
    completed.flag = 2;
    recent.received = "2026-03-10 10:00:00";
    for (const M& m : {unreadFlagged, flagged, completed, recent})
        ex.add(m);
    expect(unreadFlagged, Reason::unread);
    expect(flagged, Reason::flagged);
    expect(recent, Reason::tooRecent);
    ex.write();

    const Cleanup::Plan p = planned(true, QSet<QString>{"Work"});
    // 20 and 21 passed the ledger, 30 and 31 each through one of two files, and 52 the keep rule.
    // Anything else added above has to be in `expected`.
    EXPECT_EQ(eligibleIds(p), (QStringList{"20", "21", "30", "31", "52"}));
    EXPECT_EQ(p.excluded, expected);
    EXPECT_EQ(p.eligible.first().meta, failed);
    EXPECT_EQ(p.eligible.first().bytes, PlanExport::content(failed).size());
    EXPECT_EQ(p.eligible.first().sha, PlanExport::sha(PlanExport::content(failed)));
}

TEST_F(RemovalPlan, WithoutRehashOnlyTheManifestSizeAndAnEmptyShaCount) {
    const Cleanup::Meta altered = PlanExport::meta("1"), noSha = PlanExport::meta("2");
    ex.add(altered);
    alter(altered);
    ex.add(noSha);
    ex.rows().last().sha.clear();
    ex.write();
    // The altered file passes because its bytes are not read. An empty hash is refused even so:
    // without one there is nothing the copy could ever be checked against.
    const Cleanup::Plan p = planned(false);
    EXPECT_EQ(eligibleIds(p), QStringList{"1"});
    EXPECT_EQ(p.excluded, (QList<Cleanup::Exclusion>{{noSha.path, Reason::hashChanged}}));
}

TEST_F(RemovalPlan, AccountsAllowed) {
    ex.add(PlanExport::meta("1"));
    ex.write();
    // No value and an empty set are opposites: the first allows any account, the second none.
    EXPECT_EQ(eligibleIds(planned(true, std::nullopt)), QStringList{"1"});
    const Cleanup::Plan none = planned(true, QSet<QString>{});
    EXPECT_TRUE(none.eligible.isEmpty());
    EXPECT_EQ(none.excluded.first().reason, Reason::unsupportedAccount);
}

TEST_F(RemovalPlan, NoManifestNoPlanAndProgressEvery25) {
    QList<std::pair<qsizetype, qsizetype>> seen;
    const auto record = [&](qsizetype done, qsizetype total) { seen.append({done, total}); };
    // Nothing is written yet, so there is no manifest: the plan is empty and progress is not
    // reported at all.
    EXPECT_EQ(Cleanup::plan(ex.root(), {}, PlanExport::now(), true, {}, false, record),
              Cleanup::Plan());
    EXPECT_TRUE(seen.isEmpty());

    ex.write();
    Cleanup::plan(ex.root(), {}, PlanExport::now(), true, {}, false, record);
    // An empty manifest still reports once, as 0 of 0, unlike a missing one.
    EXPECT_EQ(seen, (QList<std::pair<qsizetype, qsizetype>>{{0, 0}}));

    // 51 is one more than a multiple of 25, so the closing report (51, 51) is seen apart from the
    // regular ones at 0, 25 and 50.
    for (int i = 0; i < 51; ++i)
        ex.add(PlanExport::meta(QString::number(100 + i)));
    ex.write();
    // Drops the report of the empty manifest, which would otherwise stand first in the list.
    seen.clear();
    const Cleanup::Plan p =
        Cleanup::plan(ex.root(), {}, PlanExport::now(), false, {}, false, record);
    EXPECT_EQ(p.eligible.size(), 51);
    EXPECT_EQ(seen,
              (QList<std::pair<qsizetype, qsizetype>>{{0, 51}, {25, 51}, {50, 51}, {51, 51}}));
}

// A file changed after the manifest was written is trusted unhashed up to 2 s later only.
TEST_F(RemovalPlan, TrustUntouchedBoundary) {
    const Cleanup::Meta early = PlanExport::meta("1"), late = PlanExport::meta("2");
    ex.add(early);
    ex.add(late);
    alter(early);
    alter(late);
    ex.write();
    const double manifestTime = 1773480000.25;
    // The times are set after the last write, since writing a file gives it a new time.
    ASSERT_TRUE(PlanExport::setTime(ex.root() + "MANIFEST.csv", manifestTime));
    ASSERT_TRUE(PlanExport::setTime(ex.root() + early.path, manifestTime + 1.9));
    ASSERT_TRUE(PlanExport::setTime(ex.root() + late.path, manifestTime + 2.1));
    // Both files have wrong bytes of the right size. The early one, 1.9 s after the manifest,
    // passes unread; the late one, at 2.1 s, is hashed and found changed. With the last argument
    // false, both are hashed and nothing is eligible.
    const Cleanup::Plan trusted = Cleanup::plan(ex.root(), {}, PlanExport::now(), true, {}, true);
    EXPECT_EQ(eligibleIds(trusted), QStringList{"1"});
    EXPECT_EQ(trusted.excluded, (QList<Cleanup::Exclusion>{{late.path, Reason::hashChanged}}));
    EXPECT_TRUE(
        Cleanup::plan(ex.root(), {}, PlanExport::now(), true, {}, false).eligible.isEmpty());
}

// Paths from the manifest that could lead out of the export are never used: missing files. No
// link is followed, one that stays inside included: the folder it passes through could be
// swapped for another between a check and the read.
TEST_F(RemovalPlan, PathsThatEscapeTheExport) {
    const QString outside = baseDir() + "/outside.eml";
    Cleanup::Meta linkedOut = PlanExport::meta("1", "out"), linkedIn = PlanExport::meta("2", "in"),
                  target = PlanExport::meta("3");
    // Comes first: its row must be rows().first() for the checks at the end, and the links below
    // need its folder to exist.
    ex.add(target);
    writeFile(outside, PlanExport::content(linkedOut));
    ASSERT_TRUE(QFile::link(outside, ex.root() + linkedOut.path));
    // Size, hash and Message-ID all fit what the link leads to, so nothing but the link can be the
    // reason. The same holds for linkedIn.
    ex.addRow({linkedOut.path, PlanExport::content(linkedOut).size(),
               PlanExport::sha(PlanExport::content(linkedOut)), linkedOut.messageID});
    ex.addMeta(linkedOut);
    linkedIn.messageID = target.messageID;
    ASSERT_TRUE(QFile::link(ex.root() + target.path, ex.root() + linkedIn.path));
    ex.addRow({linkedIn.path, PlanExport::content(target).size(),
               PlanExport::sha(PlanExport::content(target)), target.messageID});
    ex.addMeta(linkedIn);

    // From the export's root, "../outside.eml" and "Work/../../outside.eml" both reach the file
    // outside. 13 and 14 name the valid file 3.eml in an untidy form, and 18 reaches it through a
    // linked folder; they are refused for the path alone.
    const struct {
        const char* id;
        QString path;
    } escapes[] = {
        {"10", outside},
        {"11", "../outside.eml"},
        {"12", "Work/../../outside.eml"},
        {"13", "./Work/Inbox/3.eml"},
        {"14", "Work//Inbox/3.eml"},
        {"15", "Work/Inbox/3.eml/"},
        {"16", "Work/Inbox/3.txt"},
        {"17", ""},
        {"18", "Alias/Inbox/3.eml"},
    };
    ASSERT_TRUE(QFile::link(ex.root() + "Work", ex.root() + "Alias"));
    QList<Cleanup::Exclusion> expected{{linkedOut.path, Reason::fileMissing},
                                       {linkedIn.path, Reason::fileMissing}};
    for (const auto& e : escapes) {
        // A separate id for each path, so that none is taken for a repeat of message 3.
        Cleanup::Meta m = PlanExport::meta(e.id);
        m.path = e.path;
        ex.addRow({e.path, PlanExport::content(target).size(),
                   PlanExport::sha(PlanExport::content(target)), target.messageID});
        ex.addMeta(m);
        expected.append({e.path, Reason::fileMissing});
    }
    ex.write();
    const Cleanup::Plan p = planned();
    EXPECT_EQ(eligibleIds(p), QStringList{"3"});
    EXPECT_EQ(p.excluded, expected);

    // A name that would break a line or a field of a request is never used either.
    for (const char* broken : {"Work/Inbox/3\n.eml", "Work/Inbox/3\t.eml", "Work/Inbox/3\r.eml"}) {
        // The file does exist under this name and the copied row fits it in all but the path, so
        // fileMissing comes from the name. The same row with its own path is accepted below.
        writeFile(ex.root() + broken, PlanExport::content(target));
        Cleanup::ManifestRow row = ex.rows().first();
        row.path = broken;
        EXPECT_EQ(Cleanup::fileProblem(ex.root(), row, true), Reason::fileMissing);
    }
    EXPECT_EQ(Cleanup::fileProblem(ex.root(), ex.rows().first(), true), std::nullopt);
}

TEST(KeepRule, Boundaries) {
    Cleanup::Meta m = PlanExport::meta("1");
    // The default filters: unread and flagged messages are kept, and those younger than 30 days.
    // The limit is exact to the second, and a message exactly 30 days old may go.
    const Cleanup::Filters thirty;
    m.received = "2026-02-12 09:30:00"; // exactly 30 days before
    EXPECT_EQ(Cleanup::keepReason(m, thirty, PlanExport::now()), std::nullopt);
    m.received = "2026-02-12 09:30:01";
    EXPECT_EQ(Cleanup::keepReason(m, thirty, PlanExport::now()), Reason::tooRecent);
    m.received = "2027-01-01 00:00:00"; // in the future
    EXPECT_EQ(Cleanup::keepReason(m, thirty, PlanExport::now()), Reason::tooRecent);
    // Zero or fewer days switch the age rule off. The date is still the future one from above,
    // which would be too recent under any positive number.
    for (const qint64 days : {0, -5})
        EXPECT_EQ(Cleanup::keepReason(m, {true, true, days}, PlanExport::now()), std::nullopt);
    // A date that cannot be read in full keeps nothing. Several of these would be too recent if
    // read loosely: 13 March is one day before the clock, and 30 February rolled over to 2 March
    // would be twelve.
    for (const char* unreadable :
         {"", "2026-03-13", "2026-03-13 10:00", "13.03.2026 10:00:00", "2026-02-30 10:00:00"}) {
        m.received = unreadable;
        EXPECT_EQ(Cleanup::keepReason(m, thirty, PlanExport::now()), std::nullopt) << unreadable;
    }
    // The date is still unreadable here, so age has no part in the results below. With both states
    // set unread wins, and flagged shows once the unread rule is off.
    m.isRead = false;
    m.flag = 1;
    EXPECT_EQ(Cleanup::keepReason(m, thirty, PlanExport::now()), Reason::unread);
    EXPECT_EQ(Cleanup::keepReason(m, {false, true, 30}, PlanExport::now()), Reason::flagged);
    m.flag = 2;
    EXPECT_EQ(Cleanup::keepReason(m, {false, true, 30}, PlanExport::now()), std::nullopt);
    EXPECT_EQ(Cleanup::keepReason(m, {false, false, 0}, PlanExport::now()), std::nullopt);
}

TEST(KeepRule, ApplyKeepAndRestrictAccountsKeepTheOrder) {
    Cleanup::Plan p;
    p.excluded = {{"x.eml", Reason::fileMissing}};
    for (const char* id : {"1", "2", "3", "4"})
        p.eligible.append({PlanExport::meta(id), 10, "aa"});
    // Messages 2 and 4 fall to the keep rule; 3 passes it and is left for the account step. `p`
    // itself stays unchanged, which is why its paths can be used in the expectations below.
    p.eligible[1].meta.isRead = false;
    p.eligible[3].meta.flag = 1;
    p.eligible[2].meta.account = "Other";
    const Cleanup::Plan kept = Cleanup::applyKeep(p, {}, PlanExport::now());
    ASSERT_EQ(kept.eligible.size(), 2);
    EXPECT_EQ(kept.eligible[0].meta.outlookID, "1");
    EXPECT_EQ(kept.eligible[1].meta.outlookID, "3");
    // New exclusions go behind those already there, in the order of the eligible list.
    EXPECT_EQ(kept.excluded,
              (QList<Cleanup::Exclusion>{{"x.eml", Reason::fileMissing},
                                         {p.eligible[1].meta.path, Reason::unread},
                                         {p.eligible[3].meta.path, Reason::flagged}}));
    const Cleanup::Plan work = Cleanup::restrictAccounts(kept, QSet<QString>{"Work"});
    EXPECT_EQ(work.eligible.size(), 1);
    EXPECT_EQ(work.excluded.back(),
              (Cleanup::Exclusion{p.eligible[2].meta.path, Reason::unsupportedAccount}));
    // No value gives the plan back as it was; an empty set moves every message out.
    EXPECT_EQ(Cleanup::restrictAccounts(kept, std::nullopt), kept);
    EXPECT_TRUE(Cleanup::restrictAccounts(kept, QSet<QString>{}).eligible.isEmpty());
}

TEST(Reasons, RawTextsBothWays) {
    const QStringList texts = {"not-in-manifest",
                               "no-metadata",
                               "no-outlook-id",
                               "file-missing",
                               "size-changed",
                               "hash-changed",
                               "unread",
                               "flagged",
                               "too-recent",
                               "already-deleted",
                               "destination-unreachable",
                               "identity-mismatch",
                               "unsupported-account",
                               "content-mismatch",
                               "content-unknown",
                               "batch-held",
                               "invalid-copy",
                               "same-message",
                               "not-in-outlook"};
    // A text's place in the list is the number of its Reason, so Reason(3) is "file-missing". A
    // reason put in the middle of the enum needs its text at the same place here.
    for (int i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(Cleanup::reasonText(Reason(i)), texts[i]);
        EXPECT_EQ(Cleanup::reasonFrom(texts[i]), Reason(i));
    }
    // Unknown texts and other capitals give no reason instead of a near match.
    EXPECT_EQ(Cleanup::reasonFrom("unreadableDestination"), std::nullopt);
    EXPECT_EQ(Cleanup::reasonFrom("Unread"), std::nullopt);
}

class Fingerprint : public HomeTest {};

TEST_F(Fingerprint, TextsAndChanges) {
    const QString a = baseDir() + "/a/", b = baseDir() + "/b/";
    EXPECT_EQ(Cleanup::fingerprint({}), QString());
    // Three lines for each root, as path|size|time, with no line break at the end. A missing file
    // counts as -1 and -1.0, so its later appearance changes the text.
    EXPECT_EQ(Cleanup::fingerprint({a}), a + "MANIFEST.csv|-1|-1.0\n" + a +
                                             "MANIFEST-META.csv|-1|-1.0\n" + a +
                                             "DELETED.csv|-1|-1.0");
    writeFile(a + "MANIFEST.csv", "12345");
    ASSERT_TRUE(PlanExport::setTime(a + "MANIFEST.csv", 1773480000.5));
    writeFile(a + "DELETED.csv", "x");
    ASSERT_TRUE(PlanExport::setTime(a + "DELETED.csv", 1773480000));
    // b has no files and adds its three missing lines, which is also why the DELETED.csv line of a
    // ends in a line break here. A whole second is written with ".0".
    const QString before = Cleanup::fingerprint({a, b});
    EXPECT_TRUE(before.startsWith(a + "MANIFEST.csv|5|1773480000.5\n")) << before.toStdString();
    EXPECT_TRUE(before.contains(a + "DELETED.csv|1|1773480000.0\n")) << before.toStdString();
    // The order of the roots is part of the text, so callers must pass them in the same order to
    // compare.
    EXPECT_NE(Cleanup::fingerprint({b, a}), before);
    // The size stays at one byte; a time one second later is enough for a change.
    ASSERT_TRUE(PlanExport::setTime(a + "DELETED.csv", 1773480001));
    EXPECT_NE(Cleanup::fingerprint({a, b}), before);
}

} // namespace
