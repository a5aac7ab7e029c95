// Choosing what to delete in the review window as a user does, over some 5,000 exported
// messages of the demo mailbox: narrowed by account, folder and period with the pills, rows
// marked and kept by click, Space, the tick and the menu, Return pressed to no effect, then
// Delete confirmed. Exactly the listed messages the user did not keep leave the mailbox.
#include "standin/Mailbox.h"
#include "tests/review/ReviewJourney.h"

#include <QQuickItem>

namespace {

namespace wf = window_finder;
using Stage = CleanupModel::Stage;
using testing_support::waitUntil;

class ReviewChoice : public ReviewJourney {
public:
    // About 5,000 candidates: the demo's IMAP and Exchange accounts hold two thirds of it.
    static void SetUpTestSuite() { make(7500); }

protected:
    // Clicks the pill of `key` in the group `group`, scrolling the group to it first.
    void pill(const QString& group, const QString& key) {
        ASSERT_TRUE(item(group)) << group.toStdString();
        QQuickItem* strip = wf::first(item(group), "pillStrip");
        ASSERT_TRUE(strip);
        const auto* rows = qobject_cast<const RowList*>(strip->property("model").value<QObject*>());
        ASSERT_TRUE(rows);
        int at = -1;
        for (int i = 0; i < rows->rowCount(); ++i)
            if (rows->value(i, "key").toString() == key) at = i;
        ASSERT_GE(at, 0) << key.toStdString();
        ASSERT_TRUE(wf::scrollTo(*strip, at));
        click(wf::first(strip, "pill-" + key));
    }
    // Where each message of the mailbox is now: id -> folder path.
    static QHash<QString, QString> places() {
        Mailbox box(testing_support::baseDir() + "/Mailbox");
        QHash<QString, QString> out;
        for (const Mailbox::Folder& f : box.folders())
            for (const QString& id : box.messagesIn(f.id))
                out.insert(id, f.pathText());
        return out;
    }
};

TEST_F(ReviewChoice, OnlyTheListedMessagesTheUserDidNotKeepLeave) {
    model->setMode(AppMode::advanced); // the folder pills show from this working mode on
    ASSERT_NO_FATAL_FAILURE(choose());
    CleanupModel& c = *model->cleanup();
    const QList<Cleanup::Candidate> pool = c.plan()->eligible;
    EXPECT_GT(pool.size(), 4000);
    ASSERT_EQ(c.picked().accounts.size(), 2);
    const QHash<QString, QString> before = places();

    // One account, its busiest folder, its busiest year.
    const QString account = "ana.ionescu@example.net";
    pill("accountGroup", account);
    ASSERT_EQ(c.choice().accounts, QSet<QString>{account});
    const QString folder = c.picked().folders.first().key;
    pill("folderGroup", folder);
    const QString year = QString::number(c.picked().years.first().key);
    pill("periodGroup", year);
    ASSERT_EQ(c.choice().folders, QSet<QString>{folder});
    ASSERT_EQ(c.choice().years, QSet<int>{year.toInt()});
    const QList<Cleanup::Candidate> listed = c.picked().listed;
    ASSERT_GE(listed.size(), 12);
    ASSERT_LT(listed.size(), 500);
    for (const Cleanup::Candidate& m : listed)
        ASSERT_EQ(m.meta.account, account);

    // Rows 0 to 4 marked and kept with Space; row 7 kept by its tick; row 9 by its menu.
    click(row(0));
    click(row(4), Qt::ShiftModifier);
    QTest::keyClick(window(), Qt::Key_Space);
    wf::settle(*window());
    click(wf::first(row(7)->parentItem(), "rowTick"));
    QQuickItem* nine = row(9);
    const QPointF at = nine->mapToScene({nine->width() / 2, nine->height() / 2});
    QTest::mouseClick(window(), Qt::RightButton, {}, at.toPoint());
    wf::settle(*window());
    click(item("menuKeep"));
    QSet<QString> kept;
    for (const int i : {0, 1, 2, 3, 4, 7, 9})
        kept.insert(listed[i].meta.path);
    ASSERT_EQ(c.choice().keptByUser, kept);
    EXPECT_EQ(c.eligibleCount(), listed.size() - kept.size());
    EXPECT_EQ(
        item("listCount")->property("text").toString(),
        QString("%1 of %2 messages to delete").arg(listed.size() - kept.size()).arg(listed.size()));

    // Return deletes nothing.
    QTest::keyClick(window(), Qt::Key_Return);
    wf::settle(*window());
    EXPECT_TRUE(alerts.shown.isEmpty());
    EXPECT_EQ(c.stage(), Stage::review);

    alerts.script = {{1, {}}};
    click(item("deleteButton"));
    ASSERT_EQ(alerts.shown.size(), 1);
    EXPECT_FALSE(window()->isVisible());
    ASSERT_TRUE(waitUntil([&] { return c.stage() == Stage::done; }, 300000));
    ASSERT_TRUE(c.outcome());
    QSet<QString> heldBack;
    for (const Cleanup::Exclusion& e : c.outcome()->skipped)
        heldBack.insert(e.path);

    const QHash<QString, QString> after = places();
    QSet<QString> leaving;
    for (const Cleanup::Candidate& m : listed)
        if (!kept.contains(m.meta.path) && !heldBack.contains(m.meta.path))
            leaving.insert(m.meta.outlookID);
    EXPECT_EQ(c.outcome()->deleted, leaving.size());
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const QString now = after.value(it.key());
        if (leaving.contains(it.key()))
            EXPECT_EQ(now, Mailbox::kDeleted) << it.key().toStdString();
        else
            EXPECT_EQ(now, *it) << it.key().toStdString();
    }
}

} // namespace
