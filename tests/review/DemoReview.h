#pragma once
// The demo mailbox, exported whole (its IMAP and Exchange accounts) by the real stand-in engine
// and finished by the program, for the review window's journeys. Making it takes a while, so a
// test program makes it once, outside the base folder; every test starts from a copy of the
// mailbox and the export in its own empty base folder, the export known to the program.
#include "engine/Engine.h"
#include "export/AddedExports.h"
#include "foundation/Paths.h"
#include "foundation/State.h"
#include "model/FinishExport.h"
#include "platform/RunningAppsDouble.h"
#include "standin/Mailbox.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

class DemoReview : public HomeTest {
public:
    // The demo mailbox as `make run` makes it.
    static void SetUpTestSuite() { make(4000); }
    static void TearDownTestSuite() { made_.reset(); }

    // Makes the demo mailbox of `messages` messages and its export.
    static void make(int messages) {
        made_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(made_->isValid());
        const QString mailbox = made_->filePath("Mailbox");
        QProcess generator;
        generator.start("python3",
                        {testing_support::sourceDir() + "/tools/demo/make_demo_mailbox.py", mailbox,
                         "--messages", QString::number(messages)});
        ASSERT_TRUE(generator.waitForFinished(300000));
        ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();
        qputenv("DOVANE_MAILBOX", QFile::encodeName(mailbox));
        testing_support::clearBase();
        Paths::ensure();

        // Every folder of the accounts that may lose messages, Deleted Items left out.
        QStringList lines;
        int scope = 0;
        {
            Mailbox box(mailbox);
            for (const Mailbox::Folder& f : box.folders()) {
                const Mailbox::Account& account = box.accounts()[f.account];
                if (account.type == QLatin1String("local") || f.name() == Mailbox::kDeleted)
                    continue;
                lines << "E\t" + f.id + "\trecv\t" + account.dir + u'/' + f.pathText() + "\t0";
                scope += int(box.countIn(f.id));
            }
            ASSERT_TRUE(box.save());
        }
        testing_support::writeFile(Paths::spec(), (lines.join(u'\n') + u'\n').toUtf8());
        const QString staged = Paths::staging() + kName + u'/';
        const QString answer =
            Engine::runSync({"export", Paths::progress(), staged, "0:0", Paths::spec(), "100000"});
        ASSERT_TRUE(answer.startsWith("OK")) << answer.toStdString();
        FinishExport::Args a;
        a.stagingRoot = staged;
        a.name = kName;
        a.expected = a.scopeTotal = answer.trimmed().split(u'\t').value(1).toInt();
        a.dest.path = made_->filePath("Exports");
        QDir().mkpath(a.dest.path);
        FinishExport::Hooks hooks;
        hooks.freeBytes = [](const QString&) { return std::optional<qint64>(); };
        const ExportResult r = FinishExport::run(a, hooks);
        // The demo holds a few deliberately broken messages: the export keeps them aside, and
        // the plan leaves them out.
        ASSERT_FALSE(r.dest.isEmpty()) << r.errorKey.toStdString();
        ASSERT_EQ(r.unaccounted, 0);
        ASSERT_EQ(a.expected, scope);
        exported_ = a.expected;
    }

protected:
    void SetUp() override {
        HomeTest::SetUp();
        ASSERT_TRUE(made_) << "the demo export could not be made";
        const QString base = testing_support::baseDir();
        ASSERT_TRUE(copyTree(made_->filePath("Mailbox"), base + "/Mailbox"));
        ASSERT_TRUE(copyTree(made_->filePath("Exports"), base + "/Exports"));
        qputenv("DOVANE_MAILBOX", QFile::encodeName(base + "/Mailbox"));
        root = base + "/Exports/" + kName + u'/';
        ASSERT_EQ(AddedExports::add(root, {}).kind, AddedExports::Result::Kind::added);
        ASSERT_TRUE(State::set("cleanupOn", "1"));
        ASSERT_TRUE(State::set("cleanupExchange", "1"));
        apps.launch(platform::mailClientId);
    }

    static int exported() { return exported_; }
    // The folder a message of the mailbox is in now ("Deleted Items" once removed), by its id.
    static QString folderOf(const QString& id) {
        Mailbox box(testing_support::baseDir() + "/Mailbox");
        const Mailbox::Message* m = box.message(id);
        return m ? box.folder(m->folderId)->pathText() : QString();
    }

    QString root; // the export, ending with "/"
    platform::RunningAppsDouble apps;

private:
    static bool copyTree(const QString& from, const QString& to) {
        return QProcess::execute("cp", {"-a", from, to}) == 0;
    }

    static inline const QString kName = QStringLiteral("Dovane-Export_2026-03-14_0815");
    static inline std::unique_ptr<QTemporaryDir> made_;
    static inline int exported_ = 0;
};
