#pragma once
// An export that the real stand-in engine made and the program finished, for the free-space
// tests that then ask the stand-in about it through the engine gateway. The engine's private
// folders go to a temporary folder of the test's own.
#include "engine/RunLock.h"
#include "export/Exporter.h"
#include "foundation/NormHash.h"
#include "foundation/Paths.h"
#include "freespace/CleanupFiles.h"
#include "model/FinishExport.h"
#include "tests/engine/EngineFixtures.h"
#include "tests/freespace/MailboxContents.h"
#include "tests/freespace/harness/Invariants.h"
#include "tests/standin/ExportFixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QThread>

#include <csignal>

#include <memory>

class StandInExport : public ExportFixture {
protected:
    void SetUp() override {
        ExportFixture::SetUp();
        tmp_ =
            std::make_unique<ScopedEnv>("TMPDIR", (testing_support::baseDir() + "/tmp").toUtf8());
        QDir().mkpath(testing_support::baseDir() + "/tmp");
    }
    void TearDown() override {
        tmp_.reset();
        ExportFixture::TearDown();
    }

    // Stages the listed folders with the engine and finishes the export into a destination
    // folder of the base folder; the export root, ending with "/".
    QString exportFolders(const QStringList& folders, const QString& destName = "Dest") {
        listFolders(folders);
        const QStringList answer = fields(runExport());
        EXPECT_EQ(answer.value(0), "OK");
        FinishExport::Args a;
        a.stagingRoot = root();
        a.name = QStringLiteral("Dovane-Export_2026-12-16_0700");
        a.expected = a.scopeTotal = answer.value(1).toInt();
        a.dest.path = testing_support::baseDir() + u'/' + destName;
        QDir().mkpath(a.dest.path);
        FinishExport::Hooks hooks;
        hooks.freeBytes = [](const QString&) { return std::optional<qint64>(); };
        const ExportResult r = FinishExport::run(a, hooks);
        EXPECT_TRUE(r.ok) << r.errorKey.toStdString();
        return r.dest;
    }

    // The message's exported copy, found by its Outlook id in the metadata.
    static QString exportedPath(const QString& root, const QString& outlookID) {
        for (const Cleanup::Meta& m : Cleanup::readMeta(root))
            if (m.outlookID == outlookID) return m.path;
        return {};
    }

    // The stand-in's mailbox as the invariants see it; a message's content is its normalised
    // digest, which an import keeps.
    static crash::Mailbox standInMailbox() {
        const Mailbox box(mailbox_fixture::root());
        crash::Mailbox out;
        for (const Mailbox::Folder& f : box.folders())
            for (const QString& id : box.messagesIn(f.id)) {
                FakeMailClient::Message m;
                m.meta.outlookID = id;
                m.meta.folderID = f.id;
                m.meta.messageID = Exporter::inspectDetail(box.filePath(id)).messageID;
                m.meta.subject = box.message(id)->base;
                m.content = Reconcile::normHash(box.filePath(id)).value_or("unreadable").toUtf8();
                m.trashed = f.parentId.isEmpty() && f.name() == Mailbox::kDeleted;
                out.insert(id, m);
            }
        return out;
    }

    // The latest ledger state of each message of the export, sorted.
    static QStringList statuses(const QString& root) { return mailbox_contents::statuses(root); }

    // Messages in the work account's Deleted Items.
    static int inDeletedItems() {
        return int(QDir(mailbox_fixture::root() + "/work/.Deleted Items/cur")
                       .entryList(QDir::Files)
                       .size());
    }

    // Ends the engine named by run.lock with SIGKILL and waits until it is gone.
    static bool killEngine() {
        const std::optional<QStringList> lock = RunLock::fields(Paths::runLock());
        const std::optional<qint32> pid = lock ? RunLock::pid(lock->value(0)) : std::nullopt;
        if (!pid || *pid <= 0 || ::kill(*pid, SIGKILL) != 0) return false;
        QDeadlineTimer deadline(30000);
        while (::kill(*pid, 0) == 0 && !deadline.hasExpired())
            QThread::msleep(20);
        return deadline.remainingTime() != 0;
    }

private:
    std::unique_ptr<ScopedEnv> tmp_;
};
