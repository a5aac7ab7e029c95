#pragma once
// A small mailbox whose id table has settled and been indexed, and runs of the engine's quick
// front or of the whole engine over it, for the tests that compare what the two answer.
#include "platform/ChildProcess.h"
#include "tests/engine/EngineFixtures.h"
#include "tests/standin/MailboxFixture.h"

#include <QFile>
#include <QHash>

#include <memory>
#include <ostream>

#include <sys/stat.h>
#include <sys/time.h>

namespace quick_front {

struct Answer {
    QByteArray output, out;
    bool operator==(const Answer&) const = default;
};

inline void PrintTo(const Answer& a, std::ostream* os) {
    *os << "stdout \"" << a.output.toStdString() << "\" out \"" << a.out.toStdString() << '"';
}

class QuickFrontTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        qputenv("DOVANE_MAILBOX", mailbox_fixture::root().toUtf8());
        mailbox_fixture::placedMessages(mailbox_fixture::kReceived);
        mailbox_fixture::message("work", ".Projects", "odd.M5:2,DT", mailbox_fixture::kReceived);
        saveTable();
        // The whole engine makes the index while it answers, once the table has been still.
        ASSERT_EQ(ask(engine(), {id("inbox")}).output, "OK\n");
    }

    // The mailbox saved, its id table left as if written an hour ago.
    void saveTable(bool settled = true) {
        ids_ = mailbox_fixture::messageIds();
        ASSERT_FALSE(ids_.isEmpty());
        const timeval hourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
        if (settled) {
            ASSERT_EQ(::utimes(QFile::encodeName(table()).constData(), hourAgo), 0);
        }
    }

    static QString table() { return mailbox_fixture::root() + "/ids.tsv"; }
    static QString engine() {
        return testing_support::buildDir() + "/libexec/dovane/osascript-engine";
    }
    static QString front() { return testing_support::buildDir() + "/libexec/dovane/osascript"; }
    static QString script() {
        return testing_support::buildDir() + "/share/dovane/engine.applescript";
    }
    QString id(const char* name) const { return ids_.value(name); }

    // A run of `program` in `mode` with these request rows and its files in `dir`, then the
    // mode's own arguments, started.
    static std::unique_ptr<platform::ChildProcess>
    start(const QString& program, const QString& mode, const QStringList& rows, const QString& dir,
          const QStringList& extra = {}) {
        const QString spec = dir + "/spec.tsv", out = dir + "/out.tsv";
        QFile::remove(out);
        testing_support::writeFile(spec, (rows.join('\n') + '\n').toUtf8());
        auto child = std::make_unique<platform::ChildProcess>(platform::ProcessSpec{
            program, QStringList{script(), mode, spec, out} + extra, std::nullopt});
        EXPECT_TRUE(child->start());
        return child;
    }
    // A run of `program` asking whether the messages exist.
    static std::unique_ptr<platform::ChildProcess>
    start(const QString& program, const QStringList& asked, const QString& dir) {
        QStringList rows;
        for (const QString& i : asked)
            rows.append(i + "\t\t\t");
        return start(program, "clean-check", rows, dir);
    }

    // The output and out.tsv of a run started in `dir`, once it ended.
    static Answer answerOf(platform::ChildProcess& child, const QString& dir) {
        const QString out = dir + "/out.tsv";
        Answer a{child.readAllOutput(), {}};
        child.wait();
        if (QFile::exists(out)) {
            a.out = testing_support::readFile(out);
            struct stat st {};
            EXPECT_EQ(::stat(QFile::encodeName(out).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0600u);
        }
        return a;
    }

    // One run of `program` asking whether the messages exist: its output and out.tsv.
    static Answer ask(const QString& program, const QStringList& asked) {
        const QString dir = testing_support::baseDir() + "/x";
        return answerOf(*start(program, asked, dir), dir);
    }
    // One run of `program` in `mode` with these rows, its files in `dir`.
    static Answer ask(const QString& program, const QString& mode, const QStringList& rows,
                      const QString& dir, const QStringList& extra = {}) {
        return answerOf(*start(program, mode, rows, dir, extra), dir);
    }

    QStringList allIds() const {
        return {id("inbox"), id("fresh"), id("project"), id("trashed"), id("odd")};
    }

    QString file(const char* dir, const char* name) const {
        return mailbox_fixture::root() + "/work/" + dir + name;
    }

    QHash<QString, QString> ids_;
};

} // namespace quick_front
