// An import (clean-restore) killed at each of its steps: continued as the program continues it
// (asking which messages are back, importing the others), the mailbox ends as after an import
// never killed, categories, flags and received times included, with nothing left behind.
#include "standin/Mailbox.h"
#include "standin/MessageHeaders.h"
#include "tests/standin/EngineCrashFixture.h"
#include "tests/support/QtPrinters.h"

#include <QDirIterator>

namespace fx = mailbox_fixture;
using testing_support::baseDir;
using testing_support::writeFile;

namespace {

class ImportCrash : public EngineCrashTest {
protected:
    void SetUp() override {
        EngineCrashTest::SetUp();
        fx::account("work", "Work", "imap");
        fx::message("work", "", "kept.M1:2,S", fx::kReceived);
        fx::folder("work", ".Projects");
        const auto folders = fx::folderIds();
        const QString when = fx::kReceived.addDays(-3).toString("yyyy-MM-dd HH:mm:ss");
        for (int i = 0; i < kMessages; ++i) {
            const QString eml = baseDir() + QString("/export/%1.eml").arg(i);
            writeFile(eml, QString("Message-ID: <m%1@x>\r\nSubject: restored %1\r\n\r\nbody\r\n")
                               .arg(i)
                               .toUtf8());
            const QString folder = i % 2 ? "Projects" : "Inbox";
            QStringList categories{"Client", QString("Lot %1").arg(i)};
            if (i % 3 == 0) categories.append("Anual");
            rows_.append(QStringList{eml, folders.value("work/" + folder), folder, "Work",
                                     i % 2 ? "1" : "0", i % 3 ? "0" : "1",
                                     categories.join(QChar(31)), when}
                             .join('\t'));
        }
    }

    // What the program does next: asks which messages are back in their folders (by
    // Message-ID), and imports the others.
    QStringList continueImport() const {
        QStringList ident;
        for (int i = 0; i < kMessages; ++i) {
            const QStringList f = rows_[i].split('\t');
            ident.append(
                QStringList{f[1], f[2], f[3], QString("<m%1@x>").arg(i), "", f[7]}.join('\t'));
        }
        QString answer;
        const QStringList back = run("clean-ident", ident, &answer);
        EXPECT_EQ(answer, "OK\n");
        QStringList missing;
        for (int i = 0; i < kMessages; ++i)
            if (!back.contains(QString("<m%1@x>\t1").arg(i))) missing.append(rows_[i]);
        QStringList answers;
        if (!missing.isEmpty()) answers = run("clean-restore", missing, &answer);
        return answers;
    }

    // Every message as the mail client shows it, and every file left in a tmp folder or beside
    // the tables.
    static QStringList state() {
        QStringList out;
        const Mailbox box(fx::root());
        for (const Mailbox::Folder& f : box.folders())
            for (const QString& id : box.messagesIn(f.id)) {
                const Mailbox::Message* m = box.message(id);
                out.append(
                    QStringList{f.pathText(), MessageHeaders::read(box.filePath(id)).messageID,
                                m->facts.categories.join(','), QString::number(m->facts.received),
                                QString::number(m->facts.flagStatus), m->flags}
                        .join(" | "));
            }
        QDirIterator it(fx::root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            if (const QString path = it.next().mid(fx::root().size());
                path.contains("/tmp/") || path.contains(".tmp-"))
                out.append("left: " + path);
        out.sort();
        return out;
    }

    static constexpr int kMessages = 5;
    QStringList rows_;
};

TEST_F(ImportCrash, AnImportKilledAndContinuedEndsAsOneNeverKilled) {
    keepPristine();
    QString answer;
    EXPECT_EQ(run("clean-restore", rows_, &answer).size(), kMessages);
    const QStringList uninterrupted = state();
    ASSERT_EQ(uninterrupted.filter("Lot ").size(), kMessages);

    for (const auto& kill : fx::kImportKills) {
        SCOPED_TRACE(kill.name);
        reset();
        writeFile(fx::root() + "/standin-faults.tsv", kill.fault);
        run("clean-restore", rows_, &answer);
        EXPECT_EQ(answer, ""); // killed
        QFile::remove(fx::root() + "/standin-faults.tsv");

        const QStringList answers = continueImport();
        EXPECT_EQ(answers.size(), kMessages - 2);
        for (const QString& line : answers)
            EXPECT_FALSE(line.contains("ERR")) << line.toStdString();
        EXPECT_EQ(state(), uninterrupted);
    }
}

} // namespace
