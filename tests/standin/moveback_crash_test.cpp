// A move back out of Deleted Items (clean-moveback) killed right after a message's rename, before
// its journal lines, also with those lines cut short: continued as the program continues it
// (moving back again, asking whether the messages said gone are back), the mailbox ends as after
// a move back never killed, the tables' facts included.
#include "foundation/FileLock.h"
#include "standin/Mailbox.h"
#include "standin/MailboxJournal.h"
#include "standin/MessageHeaders.h"
#include "tests/standin/EngineCrashFixture.h"
#include "tests/support/QtPrinters.h"

#include <QDirIterator>

#include <memory>

namespace fx = mailbox_fixture;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

class MoveBackCrash : public EngineCrashTest {
protected:
    void SetUp() override {
        EngineCrashTest::SetUp();
        fx::account("work", "Work", "imap");
        fx::folder("work", ".Projects");
        QMap<QString, QStringList> labels;
        for (int i = 0; i < kMessages; ++i) {
            const QString base = QString("%1.M%1.h").arg(i);
            const QString dir = i % 2 ? ".Projects" : "";
            const QString path = fx::message("work", dir, base + (i % 3 ? ":2,S" : ":2,FS"),
                                             fx::kReceived.addDays(-i));
            writeFile(
                path,
                QString("Message-ID: <m%1@x>\r\nSubject: s%1\r\n\r\nbody\r\n").arg(i).toUtf8());
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(
                file.setFileTime(fx::kReceived.addDays(-i), QFileDevice::FileModificationTime));
            labels[base] = {"Client", QString("Lot %1").arg(i)};
        }
        fx::setLabels(labels);
        const auto folders = fx::folderIds();
        auto box = std::make_unique<Mailbox>(fx::root());
        QStringList trash;
        for (const QString& folder : {QString("Inbox"), QString("Projects")})
            for (const QString& id : box->messagesIn(folders.value("work/" + folder))) {
                trash.append(id);
                bases_.append(box->message(id)->base);
                moveBack_.append(
                    QStringList{id, "", "", "", folders.value("work/" + folder), folder, "Work"}
                        .join('\t'));
                ident_.append(QStringList{folders.value("work/" + folder), folder, "Work",
                                          MessageHeaders::read(box->filePath(id)).messageID, "", ""}
                                  .join('\t'));
            }
        ASSERT_EQ(moveBack_.size(), kMessages);
        box.reset(); // gives up the tables' lock for the engine
        QString answer;
        ASSERT_EQ(run("clean-delete", trash, &answer, {"trash"}).size(), kMessages);
        ASSERT_EQ(answer, "OK\n");
    }

    // The tables as they hold the mailbox once the journal is folded in (no opening brings them
    // into line first), and every file of the mailbox's folders.
    static QStringList state() {
        {
            const FileLock lock(fx::root() + "/ids.tsv");
            EXPECT_TRUE(MailboxJournal::fold(fx::root()));
        }
        QStringList out;
        for (const char* table : {"/ids.tsv", "/messages.tsv"})
            for (const QByteArray& line : readFile(fx::root() + table).split('\n'))
                if (!line.isEmpty()) out.append(QString(table) + ": " + line);
        QDirIterator it(fx::root() + "/work", QDir::Files | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            out.append("file: " + it.next().mid(fx::root().size()));
        out.sort();
        return out;
    }

    // The journal lines of the move back of message `n` (from 1), cut inside its facts line.
    QByteArray cutLines(int n) const {
        const QStringList row = moveBack_[n - 1].split('\t');
        return ("M\t" + row[0] + '\t' + row[4] + '\t' + bases_[n - 1] + "\nD\t" + row[0] + "\t17")
            .toUtf8();
    }

    static constexpr int kMessages = 30;
    QStringList moveBack_, ident_, bases_; // in the order they are moved back
};

TEST_F(MoveBackCrash, AMoveBackKilledAfterARenameAndContinuedEndsAsOneNeverKilled) {
    keepPristine();
    QString answer;
    EXPECT_EQ(run("clean-moveback", moveBack_, &answer).filter("\tmoved").size(), kMessages);
    const QStringList uninterrupted = state();
    ASSERT_EQ(uninterrupted.filter("Lot ").size(), kMessages);
    ASSERT_EQ(uninterrupted.filter(".Deleted Items/").size(), 0);

    for (const int n : {1, 12, 30})
        for (const bool cut : {false, true}) {
            SCOPED_TRACE("killed after the rename of message " + std::to_string(n) +
                         (cut ? ", its journal lines cut" : ""));
            reset();
            writeFile(fx::root() + "/standin-faults.tsv",
                      "clean-moveback\tcrash-in-moveback\t" + QByteArray::number(n - 1) + '\n');
            run("clean-moveback", moveBack_, &answer);
            EXPECT_EQ(answer, ""); // killed
            QFile::remove(fx::root() + "/standin-faults.tsv");
            if (cut) {
                QFile journal(MailboxJournal::path(fx::root()));
                ASSERT_TRUE(journal.open(QIODevice::Append));
                journal.write(cutLines(n));
            }

            // What the program does next: moves back again, and asks whether those said gone
            // are back in their folders.
            const QStringList words = run("clean-moveback", moveBack_, &answer);
            EXPECT_EQ(answer, "OK\n");
            EXPECT_EQ(words.filter("\tgone").size(), n);
            EXPECT_EQ(words.filter("\tmoved").size(), kMessages - n);
            const QStringList back = run("clean-ident", ident_.mid(0, n), &answer);
            EXPECT_EQ(back.filter("\t1").size(), n);
            EXPECT_EQ(state(), uninterrupted);
        }
}

} // namespace
