#pragma once
// What the crash tests of the stand-in's free-space modes share: a clean-* run of the real
// engine, as a child process that a fault can kill, and the mailbox as it was before the first
// kill, put back before each.
#include "engine/Engine.h"
#include "tests/standin/MailboxFixture.h"

#include <QDir>
#include <QFile>

#include <filesystem>

class EngineCrashTest : public MailboxHomeTest {
protected:
    // Runs a clean-* mode; the answer (empty when the engine was killed), and out.tsv's lines.
    static QStringList run(const QString& mode, const QStringList& rows, QString* answer,
                           const QStringList& extra = {}) {
        const QString spec = testing_support::baseDir() + "/x/spec.tsv";
        const QString out = testing_support::baseDir() + "/x/out.tsv";
        QFile::remove(out);
        testing_support::writeFile(spec, (rows.join('\n') + '\n').toUtf8());
        *answer = Engine::runSync(QStringList{mode, spec, out} + extra);
        return QString::fromUtf8(testing_support::readFile(out)).split('\n', Qt::SkipEmptyParts);
    }

    // Keeps a copy of the mailbox as it is now, which reset() puts back.
    static void keepPristine() {
        std::filesystem::copy(mailbox_fixture::root().toStdString(), pristine().toStdString(),
                              std::filesystem::copy_options::recursive);
    }
    static void reset() {
        QDir(mailbox_fixture::root()).removeRecursively();
        std::filesystem::copy(pristine().toStdString(), mailbox_fixture::root().toStdString(),
                              std::filesystem::copy_options::recursive);
    }

private:
    static QString pristine() { return testing_support::baseDir() + "/Pristine"; }
};
