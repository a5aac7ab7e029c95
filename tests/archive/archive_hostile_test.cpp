// Exports that try to make the archive read outside them, hang or run out of memory, and search
// texts full of the index's own syntax: each gives an empty result or a refused read, never a
// crash or a hang.
#include "tests/archive/ArchiveFixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace archive_testing;
using testing_support::waitUntil;

// Gives the tests a readable message beside the exports and two checks: what the list shows, and
// whether a path asked for directly is refused. Both are needed, since a path missing from the
// list could still be read when selected.
class Hostile : public ArchiveTest {
protected:
    // A message outside every export, which nothing may show.
    void SetUp() override {
        ArchiveTest::SetUp();
        outside = testing_support::baseDir() + "/outside/";
        Eml secret;
        secret.subject = "secret";
        testing_support::writeFile(outside + "secret.eml", secret.text().c_str());
    }
    QStringList subjects() const {
        QStringList out;
        for (const MailIndex::Row& r : model->rows())
            out.append(QString::fromStdString(r.subject));
        return out;
    }
    void expectRefused(const QString& path) {
        // Selects by path without looking for it in the rows, so the read itself has to refuse.
        model->select(path);
        ASSERT_TRUE(waitUntil([&] { return model->readError(); })) << path.toStdString();
        EXPECT_EQ(model->loaded(), std::nullopt);
    }
    QString outside;
};

TEST_F(Hostile, ManifestPathsLeavingTheExport) {
    const QString root = writeExport("Paths", {message("Acc/Inbox", 1, "inside")});
    // The row for the real message has a size of 1 and dashes for the rest. It is listed all the
    // same, so the other rows are not dropped for such values.
    QByteArray manifest = "path,bytes,sha256,message_id\nAcc/Inbox/00001.eml,1,-,-\n";
    // Both climb to the same file, the second by first going down into a folder that exists. The
    // absolute path added below is the third way out.
    for (const QByteArray row : {"../../outside/secret.eml", "Acc/../../../outside/secret.eml"})
        manifest += row + ",1,-,-\n";
    manifest += QFile::encodeName(outside) + "secret.eml,1,-,-\n";
    testing_support::writeFile(root + "MANIFEST.csv", manifest);
    open(root);
    EXPECT_EQ(subjects(), QStringList{"inside"});
    // Searching asks the index as well, in case the message was stored but not listed.
    search("secret");
    EXPECT_TRUE(model->rows().isEmpty());
    for (const QString& path : QStringList{
             "../../outside/secret.eml", "Acc/../../../outside/secret.eml", outside + "secret.eml"})
        expectRefused(path);
}

TEST_F(Hostile, LinksAndFifosInTheExport) {
    // A manifest and a walk through the folders are two ways to find messages, and each has to
    // leave out the links and the pipe.
    for (const bool manifest : {true, false}) {
        SCOPED_TRACE(manifest ? "named by the manifest" : "found by listing");
        const QString name = manifest ? "Listed" : "Walked";
        QList<Message> list = {message("Acc/Inbox", 1, "inside")};
        const QString root = writeExport(name, list, false);
        // The target is a real, readable message, so a refusal is due to the link and not to a
        // missing file.
        ASSERT_EQ(::symlink(QFile::encodeName(outside + "secret.eml"),
                            QFile::encodeName(root + "Acc/Inbox/link.eml")),
                  0);
        ASSERT_EQ(::symlink(QFile::encodeName(outside), QFile::encodeName(root + "Acc/Linked")), 0);
        // Opening a pipe for reading normally blocks until something opens it for writing. Nothing
        // does here, so a plain open would hang the archive.
        ASSERT_EQ(::mkfifo(QFile::encodeName(root + "Acc/Inbox/fifo.eml"), 0600), 0);
        if (manifest)
            testing_support::writeFile(root + "MANIFEST.csv",
                                       "path\nAcc/Inbox/00001.eml\nAcc/Inbox/link.eml\n"
                                       "Acc/Linked/secret.eml\nAcc/Inbox/fifo.eml\n");
        open(root);
        EXPECT_EQ(subjects(), QStringList{"inside"});
        for (const QString path :
             {"Acc/Inbox/link.eml", "Acc/Linked/secret.eml", "Acc/Inbox/fifo.eml"})
            expectRefused(path);
    }
}

// A folder replaced by a link once the index was built: the stored path is read beneath the
// export without following the link, whether it leads inside the export or out of it.
TEST_F(Hostile, AFolderReplacedByALinkAfterIndexing) {
    const QString root = writeExport("Swapped", {message("Acc/Inbox", 1, "inside")});
    open(root);
    ASSERT_EQ(subjects(), QStringList{"inside"});
    const QString path = "Acc/Inbox/00001.eml";
    ASSERT_TRUE(QDir().rename(root + "Acc/Inbox", root + "Acc/Moved"));
    // The stored path still leads to the same message through this link, so the file is there and
    // the link alone is the reason to refuse.
    ASSERT_TRUE(QFile::link(root + "Acc/Moved", root + "Acc/Inbox"));
    expectRefused(path);
    // Drops the selection, because the next check selects the very same path again.
    model->select(std::nullopt);
    // Removes the link itself; the folder it points to stays.
    ASSERT_TRUE(QFile::remove(root + "Acc/Inbox"));
    // Gives the outside folder a file with the name from the stored path, so that following the
    // next link would really open a message.
    ASSERT_TRUE(QFile::copy(outside + "secret.eml", outside + "00001.eml"));
    ASSERT_TRUE(QFile::link(outside, root + "Acc/Inbox"));
    expectRefused(path);
}

TEST_F(Hostile, AMillionManifestRows) {
    const QString root = writeExport("Million", {message("Acc/Inbox", 1, "real")}, false);
    QByteArray manifest = "path,bytes,sha256,message_id\nAcc/Inbox/00001.eml,1,-,-\n";
    // A row takes at most 29 bytes, so a million of them fit and the buffer does not have to grow
    // on the way.
    manifest.reserve(40'000'000);
    for (int i = 0; i < 1'000'000; ++i)
        manifest += "Acc/Missing/" + QByteArray::number(i) + ".eml,1,-,-\n";
    testing_support::writeFile(root + "MANIFEST.csv", manifest);
    model->prepare(root);
    // Has a time limit of its own, meant for going through a million rows.
    ASSERT_TRUE(waitUntil([&] { return model->current() && idle(); }, 120000));
    // Rows whose files do not exist are not counted.
    EXPECT_EQ(model->stats()->count, 1);
    EXPECT_EQ(subjects(), QStringList{"real"});
    EXPECT_FALSE(model->unavailable());
}

TEST_F(Hostile, SearchTextsWithTheIndexSyntax) {
    open(writeExport("Syntax",
                     {message("Acc/Inbox", 1, "alpha beta"), message("Acc/Inbox", 2, "gamma")}));
    const QString longWord(10'000, u'a');
    QString manyWords;
    for (int i = 0; i < 2'000; ++i)
        manyWords += QStringLiteral("alpha ");
    struct Case {
        QString text;
        qsizetype rows;
    };
    // The operators have no effect as such. "alpha) OR gamma" finds nothing because no message has
    // both words, where a real OR would find two; "subject:alpha" finds nothing although alpha is
    // in a subject. Brackets and quotes left open do no harm, and a zero character separates two
    // words.
    const Case cases[] = {
        {"\"alpha\"", 1},
        {"alpha NEAR beta", 1},
        {"NEAR(alpha beta)", 1},
        {"NEAR(alpha beta, 2)", 0},
        {"alp*", 1},
        {"subject:alpha", 0},
        {"((alpha", 1},
        {"alpha) OR gamma", 0},
        {"AND OR NOT", 0},
        {"\"", 0},
        {"*", 0},
        {"^alpha -beta +gamma", 0},
        {"{alpha beta}: x", 0},
        {QStringLiteral("alpha\u0000beta"), 1},
        {longWord, 0},
        {manyWords, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.left(40).toStdString());
        search(c.text);
        EXPECT_EQ(model->rows().size(), c.rows);
        // The 2,000 repeated words are the case that puts this limit to the test.
        EXPECT_LE(model->terms().size(), ArchiveModel::maxTerms);
        // Optional, so that an empty list that has arrived differs from no answer yet.
        std::optional<QStringList> all;
        model->allResultPaths([&](const QStringList& paths) { all = paths; });
        ASSERT_TRUE(waitUntil([&] { return all.has_value(); }));
        // The complete list of paths and the rows shown must agree on the number of hits.
        EXPECT_EQ(all->size(), c.rows);
    }
}

} // namespace
