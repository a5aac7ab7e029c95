/*
 * Runs the export's file helpers against a real disk: listing a tree, copying, hashing, deleting a
 * staging copy, starting a tool, replacing a file whole and reading lines from a file whose end
 * may be cut off. A test lays out files in the HomeTest folders, calls a helper, then looks at the
 * disk, so what is left behind counts as much as what is returned. Symbolic links recur: a helper
 * may act on a link itself, but the content behind it must stay as it was. Failure has several
 * forms: copyPlain throws, sha256 gives nullopt, run gives -1, and writeAtomic and
 * removeStagingCopy give false.
 */
#include "base/Sha256.h"
#include "export/Exporter.h"
#include "export/Reconcile.h"
#include "foundation/Paths.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <system_error>

using testing_support::baseDir;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

// lstat looks at the path itself, so a dangling link counts as present; following the link would
// report it absent and hide a leftover.
bool present(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// A failed ASSERT in a helper returns from the helper only, so the calling test carries on with
// the failure recorded. The target need not exist.
void link(const QString& target, const QString& at) {
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()),
              0);
}

} // namespace

TEST_F(HomeTest, ListsNeverFollowLinks) {
    const QString root = baseDir() + "/x/";
    const QString outside = baseDir() + "/outside/";
    writeFile(root + "A/Inbox/2.eml", "m");
    writeFile(root + "A/Inbox/1.eml", "m");
    writeFile(root + "A/.hidden.eml", "m");
    writeFile(root + "A/3.eml.part", "m");
    writeFile(root + "A/4.eml.icloud", "m");
    writeFile(outside + "9.eml", "m");
    // Neither list may descend here, or 9.eml would show up as A/linked/9.eml.
    link(outside, root + "A/linked");
    link(outside + "9.eml", root + "A/linked-file");
    link(baseDir() + "/nowhere", root + "A/dangling");
    // The name must end in .eml, so 3.eml.part and 4.eml.icloud drop out, while a leading dot
    // hides nothing. The result is compared unsorted: listEml itself has to return 1.eml before
    // 2.eml, although 2.eml was written first.
    EXPECT_EQ(Exporter::listEml(root),
              (QStringList{"A/.hidden.eml", "A/Inbox/1.eml", "A/Inbox/2.eml"}));
    // Sorted here because the test does not rely on the order listAllFiles returns. A link to a
    // file is listed as an entry; links to a folder or to nothing are not.
    QStringList all = Exporter::listAllFiles(root);
    all.sort();
    EXPECT_EQ(all, (QStringList{"A/.hidden.eml", "A/3.eml.part", "A/4.eml.icloud", "A/Inbox/1.eml",
                                "A/Inbox/2.eml", "A/linked-file"}));
    EXPECT_TRUE(Exporter::listEml(baseDir() + "/none/").isEmpty());
}

TEST_F(HomeTest, CopyPlainCopiesBytesAndDateOnly) {
    const QString from = baseDir() + "/src.eml";
    // 5,000,003 bytes with a different tail: a copy that stops early or loses its last short piece
    // cannot compare equal.
    const QByteArray data = QByteArray(5'000'000, 'a') + "end";
    writeFile(from, data);
    QFile::setPermissions(from,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Access time first, modification time second. They are set after the content is written,
    // since writing would move the modification time back to now.
    const struct timespec times[2] = {{1'600'000'000, 0}, {1'600'000'000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(from).constData(), times, 0), 0);
    const QString to = baseDir() + "/dst.eml";
    // The target already exists, so the copy has to replace its content completely.
    writeFile(to, "older and longer content than nothing");
    Exporter::copyPlain(from, to);
    EXPECT_EQ(readFile(to), data);
    EXPECT_EQ(QFileInfo(to).lastModified().toSecsSinceEpoch(), 1'600'000'000);
    // The source's execute bit must not travel with the content and the date.
    EXPECT_FALSE(QFileInfo(to).permissions() & QFileDevice::ExeOwner);
}

TEST_F(HomeTest, CopyPlainFailuresThrowAndLeaveNoPartialFile) {
    writeFile(baseDir() + "/src", "x");
    // With no source to read, the call must throw without having created the target.
    EXPECT_THROW(Exporter::copyPlain(baseDir() + "/missing", baseDir() + "/a"), std::system_error);
    EXPECT_FALSE(present(baseDir() + "/a"));
    EXPECT_THROW(Exporter::copyPlain(baseDir() + "/src", baseDir() + "/no/folder/b"),
                 std::system_error);
    // A link at the target is replaced, never written through.
    writeFile(baseDir() + "/victim", "keep");
    link(baseDir() + "/victim", baseDir() + "/target");
    Exporter::copyPlain(baseDir() + "/src", baseDir() + "/target");
    EXPECT_EQ(readFile(baseDir() + "/victim"), "keep");
    EXPECT_EQ(readFile(baseDir() + "/target"), "x");
    // A write that fails midway (the file-size limit): the partial copy goes, the error comes out.
    writeFile(baseDir() + "/big", QByteArray(3'000'000, 'b'));
    // Crossing the size limit raises SIGXFSZ, whose default action ends the process. With the
    // signal ignored, the write returns an error instead, which copyPlain can turn into its
    // exception.
    const sighandler_t before = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit drops, because an unprivileged process can raise it again up to the hard
    // limit. With 1,000,000 bytes allowed, the 3,000,000-byte copy fails partway through.
    const struct rlimit small = {1'000'000, limit.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // EXPECT rather than ASSERT matters here: the limit and the signal handler belong to the whole
    // process, and an early return would skip restoring them.
    EXPECT_THROW(Exporter::copyPlain(baseDir() + "/big", baseDir() + "/partial"),
                 std::system_error);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::signal(SIGXFSZ, before);
    EXPECT_FALSE(present(baseDir() + "/partial"));
}

TEST_F(HomeTest, Sha256StreamsTheFile) {
    // One byte more than a multiple of 64, the SHA-256 block size, so the streamed digest must
    // also take in a short last block.
    const QByteArray data = QByteArray(3'000'001, 'z');
    writeFile(baseDir() + "/f", data);
    EXPECT_EQ(Exporter::sha256(baseDir() + "/f"),
              QString::fromStdString(Sha256::hex(data.constData(), size_t(data.size()))));
    // An empty file has a digest, that of no bytes, and must not be confused with a file that
    // cannot be read.
    writeFile(baseDir() + "/e", "");
    EXPECT_EQ(Exporter::sha256(baseDir() + "/e"),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Exporter::sha256(baseDir() + "/missing"), std::nullopt);
    EXPECT_EQ(Exporter::sha256(baseDir()), std::nullopt);
    // Nothing opens this FIFO for writing, so a plain blocking open for reading would hang the
    // test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(baseDir() + "/fifo").constData(), 0600), 0);
    EXPECT_EQ(Exporter::sha256(baseDir() + "/fifo"), std::nullopt) << "a FIFO never blocks";
}

TEST_F(HomeTest, RemovesOnlyExportCopiesInTheStagingFolder) {
    Paths::ensure();
    // The two dots sit inside one name and are no step to a parent folder, so this copy must still
    // be accepted.
    const QString copy = Paths::staging() + "Dovane-Export_2026-01-01_0000_v1..2";
    const QString outside = baseDir() + "/precious/";
    writeFile(copy + "/A/1.eml", "m");
    writeFile(outside + "keep.eml", "m");
    link(outside, copy + "/A/link");
    const QString foreign = Paths::staging() + "Other";
    writeFile(foreign + "/x", "m");
    // The prefix is right but the depth is wrong: only a direct child of the staging folder
    // qualifies.
    const QString nested = copy + "/Dovane-Export_inner";
    QDir().mkpath(nested);
    // Refused in turn: a name without the prefix, a copy inside a copy, a folder elsewhere, the
    // staging folder itself, and the bare prefix with nothing after it.
    for (const QString& refused :
         {foreign, nested, outside, Paths::staging(), Paths::staging() + "Dovane-Export_"})
        EXPECT_FALSE(Exporter::removeStagingCopy(refused)) << refused.toStdString();
    EXPECT_TRUE(present(foreign + "/x"));
    // A trailing slash does not change which folder is meant.
    EXPECT_TRUE(Exporter::removeStagingCopy(copy + "/"));
    EXPECT_FALSE(present(copy));
    EXPECT_TRUE(present(outside + "keep.eml")) << "a link inside was removed, not followed";
    // A link named as a copy is removed itself, never what it points at.
    link(outside, Paths::staging() + "Dovane-Export_link");
    EXPECT_TRUE(Exporter::removeStagingCopy(Paths::staging() + "Dovane-Export_link"));
    EXPECT_TRUE(present(outside + "keep.eml"));
}

TEST_F(HomeTest, RunReportsStatusAndToolsThatCannotStart) {
    EXPECT_EQ(Exporter::run("/bin/sh", {"-c", "exit 3"}), 3);
    // Far more output than a pipe holds: discarded, never stalling the tool.
    EXPECT_EQ(Exporter::run("/bin/sh", {"-c", "head -c 3000000 /dev/zero; head -c 3000000 "
                                              "/dev/zero >&2; exit 0"}),
              0);
    // -1 means the tool never started, which keeps it apart from an exit status such as the 3
    // above.
    EXPECT_EQ(Exporter::run(baseDir() + "/no-such-tool", {}), -1);
}

TEST_F(HomeTest, WriteAtomicReplacesWholeAndCleansUpOnFailure) {
    const QString path = baseDir() + "/reg.txt";
    writeFile(path, "old\n");
    EXPECT_TRUE(Reconcile::writeAtomic(path, "new ț\n"));
    EXPECT_EQ(readFile(path), "new ț\n");
    // Masking leaves just the two read bits, and both must be off: group and others cannot read
    // the new file.
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());
    EXPECT_FALSE(present(path + ".tmp"));
    EXPECT_FALSE(Reconcile::writeAtomic(baseDir() + "/no/folder/reg.txt", "x"));
    // A link at the temporary name is never written through.
    writeFile(baseDir() + "/victim", "keep");
    link(baseDir() + "/victim", path + ".tmp");
    // The link occupying the temporary name makes the whole write fail, so path keeps its earlier
    // content too.
    EXPECT_FALSE(Reconcile::writeAtomic(path, "x"));
    EXPECT_EQ(readFile(baseDir() + "/victim"), "keep");
    EXPECT_EQ(readFile(path), "new ț\n");
}

TEST_F(HomeTest, CompleteLinesDropsATornLastLine) {
    // A line is complete only once its line feed is there. From "1\n\n2\n3" the callback gets 1
    // and 2, the blank line is skipped without being counted, and the unfinished 3 is withheld and
    // returned as a count of 1.
    const struct {
        QByteArray content;
        QStringList lines;
        int torn;
    } cases[] = {
        {"1\n2\n", {"1", "2"}, 0}, {"1\n\n2\n3", {"1", "2"}, 1}, {"", {}, 0}, {"cut", {}, 1}};
    for (const auto& c : cases) {
        writeFile(baseDir() + "/l", c.content);
        QStringList lines;
        const int torn =
            Reconcile::completeLines(baseDir() + "/l", [&](const QString& l) { lines.append(l); });
        EXPECT_EQ(lines, c.lines) << c.content.constData();
        EXPECT_EQ(torn, c.torn) << c.content.constData();
    }
    // A missing file reads like an empty one: no lines, nothing torn.
    EXPECT_EQ(Reconcile::completeLines(baseDir() + "/none", [](const QString&) {}), 0);
}

TEST_F(HomeTest, ALinkedStagingFolderHoldsNoCopyOfOurs) {
    const QString elsewhere = baseDir() + "/elsewhere/";
    const QString name = "Dovane-Export_2026-01-01_0000";
    writeFile(elsewhere + name + "/A/1.eml", "m");
    ASSERT_TRUE(QDir().mkpath(Paths::support()));
    // staging() ends in a slash, which is cut off to give the link a plain name. That name must
    // still be free, which is why only the support folder is created beforehand.
    link(elsewhere, Paths::staging().chopped(1));
    const QString copy = Paths::staging() + name;
    // The copy's name is a valid one; it is refused because the staging folder is itself a link.
    // Deletion and the orphan search must agree, or they would reach into the folder behind it.
    EXPECT_FALSE(Exporter::isStagingCopy(copy));
    EXPECT_FALSE(Exporter::removeStagingCopy(copy));
    EXPECT_TRUE(Exporter::orphans(std::nullopt, 0, Paths::staging()).isEmpty());
    EXPECT_TRUE(present(elsewhere + name + "/A/1.eml"));
}
