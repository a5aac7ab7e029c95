#pragma once
// An export that the real stand-in engine made and the program finished, for the free-space
// tests that then ask the stand-in about it through the engine gateway. The engine's private
// folders go to a temporary folder of the test's own.
#include "freespace/CleanupFiles.h"
#include "model/FinishExport.h"
#include "tests/engine/EngineFixtures.h"
#include "tests/standin/ExportFixture.h"

#include <QDir>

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

    // Stages the listed folders with the engine and finishes the export into a destination;
    // the export root, ending with "/".
    QString exportFolders(const QStringList& folders) {
        listFolders(folders);
        const QStringList answer = fields(runExport());
        EXPECT_EQ(answer.value(0), "OK");
        FinishExport::Args a;
        a.stagingRoot = root();
        a.name = QStringLiteral("Dovane-Export_2026-12-16_0700");
        a.expected = a.scopeTotal = answer.value(1).toInt();
        a.dest.path = testing_support::baseDir() + "/Dest";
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

private:
    std::unique_ptr<ScopedEnv> tmp_;
};
