#pragma once
#include "engine/Engine.h"
#include "foundation/Paths.h"
#include "standin/Mailbox.h"
#include "tests/standin/MailboxFixture.h"

#include <QDirIterator>
#include <QHash>
#include <QStringList>

// A small mailbox and the files the program hands to the export modes.
class ExportFixture : public HomeTest {
public:
    void SetUp() override {
        HomeTest::SetUp();
        qputenv("DOVANE_MAILBOX", mailbox_fixture::root().toUtf8());
        qunsetenv("DOVANE_EXPORT");
        mailbox_fixture::account("work", "Lucru", "exchange");
    }
    void TearDown() override { qunsetenv("DOVANE_EXPORT"); }

    // Hands out the ids of everything on disk; folders by "account dir/folder path".
    void learnIds() {
        Mailbox box(mailbox_fixture::root());
        box.save();
        for (const Mailbox::Folder& f : box.folders()) {
            const QString key = box.accounts()[f.account].dir + u'/' + f.pathText();
            fid_[key] = f.id;
            for (const QString& id : box.messagesIn(f.id))
                messages_[box.message(id)->base] = id;
        }
    }
    QString fid(const QString& folder) const { return fid_.value(folder); }
    QString mid(const QString& base) const { return messages_.value(base); }

    static void faults(const QByteArray& lines) {
        testing_support::writeFile(mailbox_fixture::root() + "/standin-faults.tsv", lines);
    }
    static void writeList(const QStringList& lines) {
        testing_support::writeFile(Paths::spec(), (lines.join(u'\n') + u'\n').toUtf8());
    }
    // export.tsv listing these folders, as the program writes it.
    void listFolders(const QStringList& folders) {
        QStringList lines;
        for (const QString& f : folders)
            lines.append("E\t" + fid(f) + "\trecv\t" + f + "\t0");
        writeList(lines);
    }

    // A "Big" folder of `count` messages beside the Inbox, and an export of both killed while
    // writing its 11th message, the registry line of the 10th not yet ended. Gives the answer.
    QString crashedExport(int count, const QDateTime& firstDay) {
        for (int i = 0; i < count; ++i)
            mailbox_fixture::message("work", ".Big",
                                     QString("b%1.M.h:2,S").arg(i, 2, 10, QChar('0')),
                                     firstDay.addDays(i));
        learnIds();
        listFolders({"work/Inbox", "work/Big"});
        faults("export\tcrash-after\t10\nexport\ttorn-registry\t1\n");
        return runExport();
    }

    // The name the engine gives the staged export of these tests.
    static QString name() { return QStringLiteral("Dovane-Export_2026-12-16_0700"); }
    static QString root() { return Paths::staging() + name() + "/"; }

    static QString runExport(const QString& mode = "export", const QString& range = "0:0",
                             const QString& saves = "1000") {
        return Engine::runSync({mode, Paths::progress(), root(), range, Paths::spec(), saves});
    }

    // The answer's TAB fields, as the program splits them after trimming.
    static QStringList fields(const QString& answer) { return answer.trimmed().split(u'\t'); }

    // Relative paths of every file below the staging root whose name ends with `suffix`.
    static QStringList filesEnding(const QString& suffix) {
        QStringList out;
        QDirIterator it(root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.endsWith(suffix)) out.append(path.mid(root().size()));
        }
        out.sort();
        return out;
    }

    static QStringList lines(const QString& file) {
        QStringList out = QString::fromUtf8(testing_support::readFile(root() + file)).split(u'\n');
        if (!out.isEmpty() && out.back().isEmpty()) out.removeLast();
        return out;
    }

    QHash<QString, QString> fid_;
    QHash<QString, QString> messages_;
};
