/*
 * Runs Mailbox against a real Maildir tree and checks both what it answers and what it leaves on
 * disk. Opening walks the folders and joins the files found with the facts kept in ids.tsv and
 * messages.tsv; changes reach those tables through save or appendChanges. Many tests therefore
 * work in two or more scopes: one Mailbox changes something and is destroyed, then another opens
 * the same root and has only the files to go by. Ids are the thread between the scopes, so they
 * are copied out as strings.
 */
#include "standin/Mailbox.h"
#include "standin/Maildir.h"
#include "tests/standin/MailboxFixture.h"

#include <QDir>
#include <QFileInfo>

#include <array>

#include <sys/stat.h>

namespace fx = mailbox_fixture;

namespace {

// A whole second, so it compares exactly with the received times, which are kept in seconds.
const QDateTime kMarch(QDate(2024, 3, 5), QTime(10, 0));

// Gives each test a fresh tree with two accounts and three messages: two in the work Inbox, one
// read and one flagged, and an unread one in Projects. Some tests count table rows, so another
// message added here changes their expected numbers.
class MailboxTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        fx::account("local", "Pe acest Mac", "local");
        fx::account("work", "Lucru", "exchange", "mail.corp.example.com");
        fx::folder("work", ".Projects");
        fx::folder("work", ".Projects.Renovation");
        fx::folder("work", ".Inbox.Reports");
        fx::message("work", "", "1.M1.host:2,S", kMarch);
        fx::message("work", "", "2.M2.host:2,F", kMarch.addDays(1));
        // Lies in new/ and has no ":2," part in its name, the state of a message no client has
        // touched.
        fx::message("work", ".Projects", "3.M3.host", kMarch.addDays(2), "new");
    }

    // Finds a folder by account name and full path, so Reports under Inbox is {"Inbox",
    // "Reports"}. The pointer leads into the Mailbox's own list and must not outlive it; tests
    // that need the folder later copy its id.
    static const Mailbox::Folder* named(const Mailbox& box, const QString& account,
                                        const QStringList& path) {
        for (const Mailbox::Folder& f : box.folders())
            if (box.accounts()[f.account].name == account && f.path == path) return &f;
        return nullptr;
    }
    // Finds a message by its file name without the flags part, which stays the same when flags or
    // folder change. The first match wins, so a base must be unique over all accounts.
    static QString idOf(const Mailbox& box, const QString& base) {
        for (const Mailbox::Folder& f : box.folders())
            for (const QString& id : box.messagesIn(f.id))
                if (box.message(id)->base == base) return id;
        // A null string, which compares equal to "", so a test can check for a message that was
        // not found.
        return {};
    }
};

TEST_F(MailboxTest, AccountsFoldersAndTheirFacts) {
    const Mailbox box(fx::root());
    ASSERT_EQ(box.accounts().size(), 2);
    EXPECT_EQ(box.accounts()[0].name, "Pe acest Mac");
    EXPECT_EQ(box.accounts()[1].type, "exchange");
    EXPECT_EQ(box.accounts()[1].server, "mail.corp.example.com");

    // Every account gets Sent Items and Deleted Items; the Inbox comes first.
    QStringList work;
    // Account 1 is Lucru, as the accounts come with the local one first. Its Inbox and the folder
    // below it lead the list, and the others follow by name, with a child right after its parent.
    for (const Mailbox::Folder& f : box.folders())
        if (f.account == 1) work.append(f.pathText());
    EXPECT_EQ(work, (QStringList{"Inbox", "Inbox/Reports", "Deleted Items", "Projects",
                                 "Projects/Renovation", "Sent Items"}));
    EXPECT_TRUE(named(box, "Pe acest Mac", {"Sent Items"}));

    const auto* inbox = named(box, "Lucru", {"Inbox"});
    const auto* reports = named(box, "Lucru", {"Inbox", "Reports"});
    const auto* renovation = named(box, "Lucru", {"Projects", "Renovation"});
    ASSERT_TRUE(inbox && reports && renovation);
    EXPECT_EQ(reports->parentId, inbox->id);
    EXPECT_EQ(renovation->parentId, named(box, "Lucru", {"Projects"})->id);
    EXPECT_EQ(inbox->parentId, "");
    EXPECT_EQ(inbox->roleRank(), 1);
    EXPECT_EQ(named(box, "Lucru", {"Sent Items"})->roleRank(), 2);
    EXPECT_EQ(named(box, "Lucru", {"Deleted Items"})->roleRank(), 4);
    // A folder with no special role ranks behind Inbox, Sent Items and Deleted Items.
    EXPECT_EQ(renovation->roleRank(), 9);
    // The subtree counts its own root: Projects and Renovation make two.
    EXPECT_EQ(box.subtree(named(box, "Lucru", {"Projects"})->id).size(), 2);

    const Mailbox::Message* read = box.message(idOf(box, "1.M1.host"));
    const Mailbox::Message* flagged = box.message(idOf(box, "2.M2.host"));
    const Mailbox::Message* fresh = box.message(idOf(box, "3.M3.host"));
    ASSERT_TRUE(read && flagged && fresh);
    EXPECT_TRUE(read->read());
    EXPECT_FALSE(read->flagged());
    EXPECT_TRUE(flagged->flagged());
    EXPECT_EQ(flagged->facts.flagStatus, 1);
    EXPECT_FALSE(fresh->read());
    EXPECT_EQ(read->facts.received, kMarch.toSecsSinceEpoch());
}

// Ids must be positive decimal numbers, stay with their message or folder over a reopening, and
// not be reused after a removal, since a caller may still hold the old one.
TEST_F(MailboxTest, IdsAreDecimalStableAndNeverGivenTwice) {
    QString goneId, keptId, reportsId;
    {
        Mailbox box(fx::root());
        keptId = idOf(box, "1.M1.host");
        goneId = idOf(box, "2.M2.host");
        reportsId = named(box, "Lucru", {"Inbox", "Reports"})->id;
        for (const QString& id : {keptId, goneId, reportsId}) {
            bool ok = false;
            EXPECT_GT(id.toLongLong(&ok), 0);
            EXPECT_TRUE(ok) << id.toStdString();
        }
        // The removal must be saved, or the next opening would not learn from the tables that this
        // id is spent.
        ASSERT_TRUE(box.remove(goneId));
        ASSERT_TRUE(box.save());
    }
    // The next look finds a new message; it must not get the id of the one removed.
    fx::message("work", "", "4.M4.host:2,", kMarch);
    const Mailbox box(fx::root());
    EXPECT_EQ(idOf(box, "1.M1.host"), keptId);
    EXPECT_EQ(named(box, "Lucru", {"Inbox", "Reports"})->id, reportsId);
    const QString newId = idOf(box, "4.M4.host");
    EXPECT_FALSE(newId.isEmpty());
    // Compared as numbers, since as text "10" would sort before "9".
    EXPECT_GT(newId.toLongLong(), goneId.toLongLong());
    EXPECT_EQ(box.message(goneId), nullptr);
}

// The received time is stored with the message's facts when it is first seen. A later change of
// the file's own time, as a copy or a restore may cause, must not move the message in time.
TEST_F(MailboxTest, ReceivedIsFixedAtFirstSight) {
    QString path;
    {
        Mailbox box(fx::root());
        path = box.filePath(idOf(box, "1.M1.host"));
        box.save();
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // A year later than the stored time, so an opening that trusted the file again would fail
    // plainly below.
    ASSERT_TRUE(file.setFileTime(kMarch.addYears(1), QFileDevice::FileModificationTime));
    const Mailbox box(fx::root());
    EXPECT_EQ(box.message(idOf(box, "1.M1.host"))->facts.received, kMarch.toSecsSinceEpoch());
}

// Read and flagged live in the file's name, while categories live in the table, so this test looks
// at both after a reopening.
TEST_F(MailboxTest, FlagsChangeByRenameAndCategoriesPersist) {
    QString id;
    {
        Mailbox box(fx::root());
        id = idOf(box, "3.M3.host");
        ASSERT_TRUE(box.setRead(id, true));
        // The read flag was set first, yet the name ends in ":2,FS": Maildir keeps its flag
        // letters in ASCII order.
        ASSERT_TRUE(box.setFlagged(id, true));
        // A tab would split the table row, so it is turned into a space before the label is
        // stored. The next call, with the space already typed, is then a duplicate and returns
        // false.
        EXPECT_TRUE(box.addCategory(id, "Clients\t2024"));
        EXPECT_FALSE(box.addCategory(id, "Clients 2024")); // already there, cleaned
        EXPECT_TRUE(box.addCategory(id, "Family"));
        EXPECT_TRUE(box.removeCategory(id, "Family"));
        // Removing a label the message no longer has changes nothing and returns false.
        EXPECT_FALSE(box.removeCategory(id, "Family"));
        ASSERT_TRUE(box.save());
        // A message leaves new/ once it carries flags, as Maildir wants.
        EXPECT_TRUE(box.filePath(id).endsWith("/.Projects/cur/3.M3.host:2,FS"));
        EXPECT_TRUE(QFileInfo::exists(box.filePath(id)));
    }
    const Mailbox box(fx::root());
    const Mailbox::Message* m = box.message(id);
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->read());
    EXPECT_TRUE(m->flagged());
    EXPECT_EQ(m->facts.categories, QStringList{"Clients 2024"});
}

// appendChanges adds rows at the end of messages.tsv instead of rewriting it, so a message may
// have several rows until a save. The last row must win on reading, and the save must bring the
// table back to one row per message.
TEST_F(MailboxTest, ChangesAreAppendedAndFoldedIntoTheTableAtTheNextSave) {
    const QString facts = fx::root() + "/messages.tsv";
    QString first, second;
    {
        Mailbox box(fx::root());
        // Gives the three messages their ids and rows first, so that later growth of the file
        // comes from the changes alone.
        ASSERT_TRUE(box.save());
        first = idOf(box, "1.M1.host");
        second = idOf(box, "2.M2.host");
    }
    const QByteArray saved = testing_support::readFile(facts);
    const QByteArray ids = testing_support::readFile(fx::root() + "/ids.tsv");
    {
        Mailbox box(fx::root());
        ASSERT_TRUE(box.addCategory(first, "A"));
        ASSERT_TRUE(box.appendChanges());
        ASSERT_TRUE(box.addCategory(first, "B"));
        ASSERT_TRUE(box.addCategory(second, "C"));
        ASSERT_TRUE(box.appendChanges());
        ASSERT_TRUE(box.appendChanges()); // nothing new: nothing written
        // What was there stays as it was; the changed rows follow it, the latest last.
        const QByteArray appended = testing_support::readFile(facts);
        ASSERT_TRUE(appended.startsWith(saved));
        // One row for the first message with A, then one for it with A and B, and one for the
        // second with C. The third append adds none.
        EXPECT_EQ(appended.mid(saved.size()).count('\n'), 3);
        // Labels change no id, so the id table must stay byte for byte the same.
        EXPECT_EQ(testing_support::readFile(fx::root() + "/ids.tsv"), ids);
    }
    {
        // Another engine reads the latest row of each message, and its save folds them.
        Mailbox box(fx::root());
        EXPECT_EQ(box.message(first)->facts.categories, (QStringList{"A", "B"}));
        EXPECT_EQ(box.message(second)->facts.categories, QStringList{"C"});
        ASSERT_TRUE(box.save());
    }
    // Three rows were saved and three appended; after folding there are three again, not six.
    EXPECT_EQ(testing_support::readFile(facts).count('\n'), saved.count('\n'));
    const Mailbox box(fx::root());
    EXPECT_EQ(box.message(first)->facts.categories, (QStringList{"A", "B"}));
}

// The newline is what marks a row as complete. A row without one is ignored on reading, and the
// next append must not write behind it, or the new row would join the broken one.
TEST_F(MailboxTest, ALastRowCutShortIsNotReadAndTheTableIsRewrittenWhole) {
    const QString facts = fx::root() + "/messages.tsv";
    QString id;
    {
        Mailbox box(fx::root());
        id = idOf(box, "1.M1.host");
        ASSERT_TRUE(box.addCategory(id, "Kept"));
        ASSERT_TRUE(box.save());
    }
    // A writer died in the middle of a row that would have replaced the message's labels.
    QFile file(facts);
    ASSERT_TRUE(file.open(QIODevice::Append));
    // Stops inside the labels field with no newline. Read as a row, it would be the latest for
    // this message and would replace "Kept" with "To".
    file.write(id.toUtf8() + "\t" + QByteArray::number(kMarch.toSecsSinceEpoch()) + "\t0\t\tTo");
    file.close();
    {
        Mailbox box(fx::root());
        EXPECT_EQ(box.message(id)->facts.categories, QStringList{"Kept"});
        ASSERT_TRUE(box.addCategory(id, "New"));
        // Asked only to append, the engine must rewrite the table here because its last line is
        // cut.
        ASSERT_TRUE(box.appendChanges());
    }
    const QByteArray text = testing_support::readFile(facts);
    EXPECT_FALSE(text.contains("\tTo"));
    // Appending behind the cut line would have given at least four line ends: the three saved rows
    // and the new one.
    EXPECT_EQ(text.count('\n'), 3); // one row per message, nothing glued onto the cut line
    EXPECT_EQ(Mailbox(fx::root()).message(id)->facts.categories, (QStringList{"Kept", "New"}));
}

// The per-folder lists are asked for before and after the changes, so they must be updated with
// each move and removal in memory, and agree with what a new opening builds from disk.
TEST_F(MailboxTest, FolderListsFollowMovesAndRemovals) {
    QString second, projects;
    QStringList inProjects;
    {
        Mailbox box(fx::root());
        const QString first = idOf(box, "1.M1.host");
        second = idOf(box, "2.M2.host");
        const QString inbox = named(box, "Lucru", {"Inbox"})->id;
        projects = named(box, "Lucru", {"Projects"})->id;
        EXPECT_EQ(box.messagesIn(inbox), (QStringList{first, second}));
        ASSERT_TRUE(box.move(first, projects));
        ASSERT_TRUE(box.remove(second));
        EXPECT_EQ(box.messagesIn(inbox), QStringList{});
        // The message moved in and the one that SetUp put there.
        EXPECT_EQ(box.countIn(projects), 2);
        EXPECT_TRUE(box.messagesIn(projects).contains(first));
        // An unknown folder id gives an empty list, not a failure.
        EXPECT_EQ(box.messagesIn("999999"), QStringList{});
        ASSERT_TRUE(box.save());
        inProjects = box.messagesIn(projects);
    }
    const Mailbox again(fx::root());
    EXPECT_EQ(again.messagesIn(projects), inProjects);
    EXPECT_EQ(again.message(second), nullptr);
}

// The order of file names and the order of ids differ once a file with an early name arrives late.
// Facts must be matched by message and not by position, and folder lists must stay in id order
// through moves in both directions.
TEST_F(MailboxTest, MessagesArrivingAheadOfKnownOnesKeepTheirFactsAndFolderOrder) {
    QString first, second, third;
    {
        Mailbox box(fx::root());
        first = idOf(box, "1.M1.host");
        second = idOf(box, "2.M2.host");
        third = idOf(box, "3.M3.host");
        ASSERT_TRUE(box.addCategory(second, "Kept"));
        ASSERT_TRUE(box.save());
    }
    // Walked before the known ones, yet given a higher id.
    fx::message("work", "", "0.M0.host:2,F", kMarch.addYears(-1));
    QString arrived, inbox, projects;
    {
        Mailbox box(fx::root());
        arrived = idOf(box, "0.M0.host");
        // First, second and third have their ids from the earlier save, so the newcomer gets the
        // highest although its name sorts first.
        ASSERT_GT(arrived.toLongLong(), third.toLongLong());
        // With no row in the table yet, its facts come from the file: its time, and the F in its
        // name.
        EXPECT_EQ(box.message(arrived)->facts.received, kMarch.addYears(-1).toSecsSinceEpoch());
        EXPECT_EQ(box.message(arrived)->facts.flagStatus, 1);
        EXPECT_EQ(box.message(second)->facts.categories, QStringList{"Kept"});
        EXPECT_EQ(box.message(first)->facts.received, kMarch.toSecsSinceEpoch());

        inbox = named(box, "Lucru", {"Inbox"})->id;
        projects = named(box, "Lucru", {"Projects"})->id;
        // Each step: a move, then both folders' messages in id order.
        const struct {
            // The message to move and its target, then the full expected contents of both folders.
            // An empty id moves nothing and checks the starting state. The first message has the
            // lowest id, so it must enter at the front each time; going to and fro twice shows
            // that no stale or doubled entry is left behind.
            QString id, to;
            QStringList inbox, projects;
        } steps[] = {
            {{}, {}, {first, second, arrived}, {third}},
            {first, projects, {second, arrived}, {first, third}},
            {arrived, projects, {second}, {first, third, arrived}},
            {first, inbox, {first, second}, {third, arrived}},
            {first, projects, {second}, {first, third, arrived}},
            {first, inbox, {first, second}, {third, arrived}},
        };
        for (const auto& step : steps) {
            if (!step.id.isEmpty()) {
                ASSERT_TRUE(box.move(step.id, step.to));
            }
            EXPECT_EQ(box.messagesIn(inbox), step.inbox) << step.id.toStdString();
            EXPECT_EQ(box.messagesIn(projects), step.projects) << step.id.toStdString();
            EXPECT_EQ(box.countIn(projects), step.projects.size());
            // The message's own folder must agree with the lists; for the step without a move, the
            // first message stands in.
            EXPECT_EQ(box.message(step.id.isEmpty() ? first : step.id)->folderId,
                      step.id.isEmpty() ? inbox : step.to);
        }
        ASSERT_TRUE(box.save());
    }
    const Mailbox again(fx::root());
    EXPECT_EQ(again.messagesIn(inbox), (QStringList{first, second}));
    EXPECT_EQ(again.messagesIn(projects), (QStringList{third, arrived}));
    EXPECT_EQ(again.message(second)->facts.categories, QStringList{"Kept"});
}

// A message moved to Deleted Items remembers the folder it came from, so that it can be put back.
// The memory is dropped once it leaves for an ordinary folder.
TEST_F(MailboxTest, TrashKeepsTheOriginFolder) {
    Mailbox box(fx::root());
    const QString id = idOf(box, "1.M1.host");
    const QString inbox = named(box, "Lucru", {"Inbox"})->id;
    // Asked by role within account 1, so the test need not spell the folder's path.
    const QString trash = box.topFolder(1, Mailbox::kDeleted)->id;
    const QString projects = named(box, "Lucru", {"Projects"})->id;

    ASSERT_TRUE(box.move(id, trash));
    EXPECT_EQ(box.message(id)->folderId, trash);
    EXPECT_EQ(box.message(id)->facts.origin, inbox);
    EXPECT_TRUE(box.filePath(id).contains("/.Deleted Items/cur/"));
    EXPECT_TRUE(QFileInfo::exists(box.filePath(id)));

    ASSERT_TRUE(box.move(id, projects));
    EXPECT_EQ(box.message(id)->facts.origin, "");
    // An unknown folder or an unknown message makes the move return false.
    EXPECT_FALSE(box.move(id, "999999"));
    EXPECT_FALSE(box.move("999999", inbox));
}

// What a rewrite of a table killed before its rename left is removed once the tables' lock is
// had, and never without it: another engine may be writing it then.
TEST_F(MailboxTest, TableTemporariesAreRemovedOnlyUnderTheTablesLock) {
    const QString left = fx::root() + "/ids.tsv.tmp-0123456789abcdef";
    const QString lock = fx::root() + "/ids.tsv.lock";
    testing_support::writeFile(left, "half");
    // A lock file already there would keep the directory below from being made.
    QFile::remove(lock);
    // A directory cannot be opened for writing as a file, so the lock is not had; the mailbox
    // still opens but must leave the temporary alone.
    ASSERT_TRUE(QDir().mkpath(lock)); // a lock no one can open
    { const Mailbox box(fx::root()); }
    EXPECT_TRUE(QFileInfo::exists(left));
    // With the directory gone the lock can be taken, and the next opening clears the leftover.
    ASSERT_TRUE(QDir().rmdir(lock));
    { const Mailbox box(fx::root()); }
    EXPECT_FALSE(QFileInfo::exists(left));
}

// A plain rename on a POSIX system silently replaces its target, which would lose a message. The
// move must fail instead, leaving both files and the message's known path as they were.
TEST_F(MailboxTest, MoveNeverReplacesAFileAtTheTarget) {
    Mailbox box(fx::root());
    const QString id = idOf(box, "1.M1.host");
    const QString projects = named(box, "Lucru", {"Projects"})->id;
    // The very name the message would have there, as a move between ordinary folders keeps base
    // and flags.
    const QString squatter = fx::folder("work", ".Projects") + "/cur/1.M1.host:2,S";
    testing_support::writeFile(squatter, "other");
    EXPECT_FALSE(box.move(id, projects));
    EXPECT_EQ(testing_support::readFile(squatter), "other");
    EXPECT_TRUE(QFileInfo::exists(box.filePath(id)));
}

TEST_F(MailboxTest, MessageFilesAreTheFilesAndLinksToFilesInNameOrder) {
    const QString cur = fx::folder("work", ".Listing") + "/cur";
    // Written out of name order, so the sorted result cannot come from the order of creation.
    for (const char* name : {"b:2,S", "a", "c:2,"})
        testing_support::writeFile(cur + "/" + name, "x");
    QDir().mkpath(cur + "/folder");
    ASSERT_TRUE(QFile::link(cur + "/a", cur + "/d-link"));
    // Links are judged by what they lead to: d-link reaches a file and is listed, this one reaches
    // a directory and is not, and f-link leads nowhere.
    ASSERT_TRUE(QFile::link(cur + "/folder", cur + "/e-link"));
    ASSERT_TRUE(QFile::link(cur + "/gone", cur + "/f-link"));
    // A FIFO is neither a file nor a link to one, and opening it to read could block until someone
    // writes.
    ASSERT_EQ(::mkfifo(QFile::encodeName(cur + "/g-fifo").constData(), 0600), 0);
    EXPECT_EQ(Maildir::messageFiles(cur), (QStringList{"a", "b:2,S", "c:2,", "d-link"}));
    EXPECT_EQ(Maildir::messageFiles(cur + "/missing"), QStringList{});
}

// A folder opened for its messages finds each one's file as a whole opening does, whatever
// flags its name carries and whether it lies in new, well past the few looked up by name.
TEST_F(MailboxTest, AFolderOpenedForItsMessagesFindsTheirFilesAsAWholeOpening) {
    // Includes a name with no flags part, one with an empty one, and "SF", which is not in ASCII
    // order, so a name rebuilt from sorted flags would miss that file.
    const char* infos[] = {":2,S", ":2,SF", ":2,T", ":2,FRS", "", ":2,"};
    // Every seventh message goes to new/, nine in all. Six and seven share no factor, so those
    // nine cover all six endings, for example 7 with ":2,SF" and 28 with none.
    for (int i = 0; i < 60; ++i)
        fx::message("work", ".Many", QString("%1.M%1.many").arg(i) + infos[i % 6], kMarch,
                    i % 7 == 0 ? "new" : "cur");
    // Each message's file and flags as the whole opening finds them.
    QString many, elsewhere;
    QList<std::array<QString, 3>> found;
    {
        Mailbox whole(fx::root());
        // Stores the ids, so that the partial opening below can name the folder and its messages
        // by them.
        ASSERT_TRUE(whole.save());
        many = named(whole, "Lucru", {"Many"})->id;
        elsewhere = idOf(whole, "1.M1.host");
        for (const QString& id : whole.messagesIn(many))
            found.append({id, whole.filePath(id), whole.message(id)->flags});
    }
    ASSERT_EQ(found.size(), 60);
    // Only the folder is named, with no messages listed. The result may be empty, so it is checked
    // before use.
    const auto part = Mailbox::openFor(fx::root(), {}, {many});
    ASSERT_TRUE(part);
    // Opened alone: a message of another folder is not known.
    EXPECT_EQ(part->message(elsewhere), nullptr);
    ASSERT_EQ(part->messagesIn(many).size(), 60);
    for (const auto& [id, path, flags] : found) {
        ASSERT_NE(part->message(id), nullptr) << id.toStdString();
        EXPECT_EQ(part->filePath(id), path) << id.toStdString();
        EXPECT_EQ(part->message(id)->flags, flags) << id.toStdString();
    }
}

// Account names and file names end up in the tables' text, where a separator inside one would
// shift the fields after it. Such an account or message is left out, and the rest of the mailbox
// opens as usual.
TEST_F(MailboxTest, NamesThatWouldBreakATableAreNotTakenIn) {
    fx::account("pipe", "Bad|Name", "imap");
    fx::message("work", "", "5.M5\thost:2,", kMarch);
    const Mailbox box(fx::root());
    QStringList names;
    for (const Mailbox::Account& a : box.accounts())
        names.append(a.name);
    EXPECT_EQ(names, (QStringList{"Pe acest Mac", "Lucru"}));
    // The file lies in the Inbox, but no message was made for it.
    EXPECT_EQ(idOf(box, "5.M5\thost"), "");
}

} // namespace
