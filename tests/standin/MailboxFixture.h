#pragma once
#include "standin/Mailbox.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QString>

// A small mailbox on disk for the stand-in's tests, under the test's base folder.
namespace mailbox_fixture {

// The date the fixtures' messages are sent on, give or take whole years.
inline const QDateTime kSpring{QDate(2023, 4, 10), QTime(9, 0)};
// When the messages of the mode tests arrived.
inline const QDateTime kReceived{QDate(2024, 6, 1), QTime(8, 30)};

inline QString root() {
    return testing_support::baseDir() + QStringLiteral("/Mailbox");
}

// An account directory with its account file and an empty Inbox.
inline void account(const QString& dir, const QString& name, const QString& type,
                    const QString& server = {}) {
    const QString path = root() + u'/' + dir;
    for (const char* sub : {"cur", "new", "tmp"})
        QDir().mkpath(path + u'/' + QLatin1String(sub));
    QString line = name + u'\t' + type;
    if (!server.isEmpty()) line += u'\t' + server;
    testing_support::writeFile(path + QStringLiteral("/dovane-account.tsv"),
                               (line + u'\n').toUtf8());
}

// A folder directory ("" for the Inbox, ".A.B" for B under A) of an account.
inline QString folder(const QString& accountDir, const QString& dirName) {
    QString path = root() + u'/' + accountDir;
    if (!dirName.isEmpty()) path += u'/' + dirName;
    for (const char* sub : {"cur", "new", "tmp"})
        QDir().mkpath(path + u'/' + QLatin1String(sub));
    return path;
}

// A message file delivered at `received`; `fileName` may carry Maildir flags.
inline QString message(const QString& accountDir, const QString& dirName, const QString& fileName,
                       const QDateTime& received, const QString& subdir = QStringLiteral("cur")) {
    const QString path = folder(accountDir, dirName) + u'/' + subdir + u'/' + fileName;
    testing_support::writeFile(path, "From: a@example.org\r\nSubject: " + fileName.toUtf8() +
                                         "\r\n\r\nbody\r\n");
    QFile file(path);
    file.open(QIODevice::ReadWrite);
    file.setFileTime(received, QFileDevice::FileModificationTime);
    return path;
}

// The two accounts of the labeling tests: the local folders and an Exchange account.
inline void labelingAccounts() {
    account(QStringLiteral("local"), QStringLiteral("Pe acest Mac"), QStringLiteral("local"));
    account(QStringLiteral("work"), QStringLiteral("Lucru"), QStringLiteral("exchange"));
}

// Every folder's id by account directory "/" folder path, once the mailbox has handed them out
// and saved them; empty when it could not save.
inline QHash<QString, QString> folderIds() {
    Mailbox box(root());
    if (!box.save()) return {};
    QHash<QString, QString> ids;
    for (const Mailbox::Folder& f : box.folders())
        ids[box.accounts()[f.account].dir + u'/' + f.pathText()] = f.id;
    return ids;
}

// One account with a message in its Inbox, one in new/, one in a folder and one in Deleted
// Items, for the tests that ask where messages lie.
inline void placedMessages(const QDateTime& received) {
    account(QStringLiteral("work"), QStringLiteral("Work"), QStringLiteral("imap"));
    message(QStringLiteral("work"), {}, QStringLiteral("inbox.M1:2,S"), received);
    message(QStringLiteral("work"), {}, QStringLiteral("fresh.M2"), received,
            QStringLiteral("new"));
    message(QStringLiteral("work"), QStringLiteral(".Projects"), QStringLiteral("project.M3:2,FS"),
            received);
    message(QStringLiteral("work"), QStringLiteral(".Deleted Items"),
            QStringLiteral("trashed.M4:2,S"), received);
}

// Every message's id by the first part of its file name, once the mailbox has handed them out
// and saved them; empty when it could not save.
inline QHash<QString, QString> messageIds() {
    Mailbox box(root());
    if (!box.save()) return {};
    QHash<QString, QString> ids;
    for (const Mailbox::Folder& f : box.folders())
        for (const QString& id : box.messagesIn(f.id))
            ids[box.message(id)->base.section(u'.', 0, 0)] = id;
    return ids;
}

// Every message's categories, by file base name.
inline QMap<QString, QStringList> labels() {
    QMap<QString, QStringList> out;
    const Mailbox box(root());
    for (const Mailbox::Folder& f : box.folders())
        for (const QString& id : box.messagesIn(f.id))
            out[box.message(id)->base] = box.message(id)->facts.categories;
    return out;
}

// Adds categories to messages, by file base name.
inline void setLabels(const QMap<QString, QStringList>& byBase) {
    Mailbox box(root());
    for (const Mailbox::Folder& f : box.folders())
        for (const QString& id : box.messagesIn(f.id))
            for (const QString& c : byBase.value(box.message(id)->base))
                box.addCategory(id, c);
    ASSERT_TRUE(box.save());
}

// Each message's folder id and origin ("none" when gone), as a whole opening finds them.
inline QStringList placesOf(const QStringList& ids) {
    const Mailbox box(root());
    QStringList out;
    for (const QString& id : ids) {
        const Mailbox::Message* m = box.message(id);
        out.append(m ? m->folderId + " from " + m->facts.origin : "none");
    }
    return out;
}

// Where the engine can die inside an import of three messages or more, two of them in: the
// standin-faults.tsv line that kills it there.
struct EngineKill {
    const char* name;
    QByteArray fault;
};
inline const EngineKill kImportKills[] = {
    {"after two deliveries, before the third", "clean-restore\tcrash-after\t2\n"},
    {"once the third's id and facts are written, before its file shows",
     "clean-restore\tcrash-in-import\t2\n"},
};

} // namespace mailbox_fixture

// A stand-in test over the mailbox of the test's base folder, with no faults unless it asks.
class MailboxHomeTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        qputenv("DOVANE_MAILBOX", mailbox_fixture::root().toUtf8());
        qunsetenv("DOVANE_FAULTS");
    }
};

// A stand-in test over the labeling tests' accounts.
class LabelingMailboxTest : public MailboxHomeTest {
protected:
    void SetUp() override {
        MailboxHomeTest::SetUp();
        mailbox_fixture::labelingAccounts();
    }
};
