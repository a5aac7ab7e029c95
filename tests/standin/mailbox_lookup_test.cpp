// Existence asked of a few messages: the lookup answers from the id table and the folders it
// names exactly as an opened mailbox would, and leaves to the whole look what only that tells.
#include "standin/Mailbox.h"
#include "standin/MailboxLookup.h"
#include "standin/Modes.h"
#include "tests/standin/MailboxFixture.h"

#include <QDir>
#include <QFile>

namespace fx = mailbox_fixture;
using MailboxLookup::Place;
using testing_support::baseDir;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

class MailboxLookupTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        qputenv("DOVANE_MAILBOX", fx::root().toUtf8());
        fx::placedMessages(fx::kReceived);
        ids_ = fx::messageIds();
        ASSERT_FALSE(ids_.isEmpty());
    }

    QString id(const char* name) const { return ids_.value(name); }
    QString file(const char* dir, const char* name) const {
        return fx::root() + "/work/" + dir + name;
    }

    // The words of clean-check for existence rows of the ids, as out.tsv holds them.
    QStringList check(const QStringList& ids) {
        const QString spec = baseDir() + "/x/spec.tsv", out = baseDir() + "/x/out.tsv";
        QFile::remove(out);
        QStringList rows;
        for (const QString& i : ids)
            rows.append(i + "\t\t\t");
        writeFile(spec, (rows.join('\n') + '\n').toUtf8());
        EXPECT_EQ(Modes::run("clean-check", {spec, out}), "OK");
        return QString::fromUtf8(readFile(out)).split('\n', Qt::SkipEmptyParts);
    }

    // What an opened mailbox says of each id: the words the full check gives.
    QStringList opened(const QStringList& ids) {
        const Mailbox box(fx::root());
        QStringList words;
        for (const QString& i : ids) {
            const Mailbox::Message* m = box.message(i);
            const bool trash = m && box.folder(m->folderId)->path == QStringList{"Deleted Items"};
            words.append(i + '\t' + (m && !trash ? "ok" : "missing"));
        }
        return words;
    }

    QHash<QString, QString> ids_;
};

TEST_F(MailboxLookupTest, TellsFoldersDeletedItemsAndIdsNoLongerHeld) {
    {
        Mailbox box(fx::root());
        ASSERT_TRUE(box.remove(id("project")));
        ASSERT_TRUE(box.save());
    }
    const QStringList ids{id("inbox"), id("fresh"), id("project"), id("trashed"), "1"};
    const auto places = MailboxLookup::places(fx::root(), ids);
    ASSERT_TRUE(places);
    EXPECT_EQ(places->value(id("inbox")), Place::folder);
    EXPECT_EQ(places->value(id("fresh")), Place::folder); // still in new/
    EXPECT_EQ(places->value(id("project")), Place::none);
    EXPECT_EQ(places->value(id("trashed")), Place::deletedItems);
    EXPECT_EQ(places->value("1"), Place::none); // a folder's id, never a message's
    // Leading zeros name the same message, as the mailbox reads ids.
    EXPECT_EQ(MailboxLookup::places(fx::root(), {"00" + id("inbox")})->value("00" + id("inbox")),
              Place::folder);
}

TEST_F(MailboxLookupTest, LeavesToTheWholeLookWhatOnlyItTells) {
    const auto doubt = [&](const QString& asked) {
        return !MailboxLookup::places(fx::root(), {asked}).has_value();
    };
    // An id not handed out yet: a message that appeared since may take it.
    EXPECT_TRUE(doubt("999999"));
    // Moved or removed by hand: the table no longer says where the file is.
    ASSERT_TRUE(
        QFile::rename(file("cur/", "inbox.M1:2,S"), file(".Projects/cur/", "inbox.M1:2,S")));
    EXPECT_TRUE(doubt(id("inbox")));
    ASSERT_TRUE(QFile::remove(file(".Projects/cur/", "project.M3:2,FS")));
    EXPECT_TRUE(doubt(id("project")));
    EXPECT_FALSE(doubt(id("trashed")));
    // A table not in the engine's form: a cut last line, an id that is not plain digits.
    const QByteArray table = readFile(fx::root() + "/ids.tsv");
    writeFile(fx::root() + "/ids.tsv", table + "M\t77");
    EXPECT_TRUE(doubt(id("trashed")));
    writeFile(fx::root() + "/ids.tsv", table + "M\t+77\t1\tx\n");
    EXPECT_TRUE(doubt(id("trashed")));
}

TEST_F(MailboxLookupTest, ExistenceWordsAreTheOpenedMailboxsWhateverHappenedByHand) {
    const QStringList ids{id("inbox"), id("fresh"), id("project"), id("trashed"), "999999"};
    EXPECT_EQ(check(ids), opened(ids));
    // A message moved by hand into Deleted Items, another out of it, a third removed.
    ASSERT_TRUE(
        QFile::rename(file("cur/", "inbox.M1:2,S"), file(".Deleted Items/cur/", "inbox.M1:2,S")));
    ASSERT_TRUE(QFile::rename(file(".Deleted Items/cur/", "trashed.M4:2,S"),
                              file(".Projects/new/", "trashed.M4")));
    ASSERT_TRUE(QFile::remove(file("new/", "fresh.M2")));
    // A new message the table does not know yet.
    fx::message("work", ".Projects", "later.M5:2,S", fx::kReceived);
    const QStringList after = check(ids);
    EXPECT_EQ(after, opened(ids));
    EXPECT_EQ(after,
              (QStringList{id("inbox") + "\tmissing", id("fresh") + "\tmissing",
                           id("project") + "\tok", id("trashed") + "\tok", "999999\tmissing"}));
    EXPECT_EQ(check({"12a", id("project")}), (QStringList{"12a\tunknown", id("project") + "\tok"}));
}

} // namespace
