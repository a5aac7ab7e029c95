/*
 * Checks that files beneath a root folder can be opened and read without leaving it. Path spelling
 * is tested first on its own. Then each test on the fixture's small export runs once per way of
 * resolving paths, and both ways must give the same results for links, fifos, missing files and a
 * folder that is swapped during the reads.
 */
#include "base/Beneath.h"
#include "tests/support/SwapLoop.h"
#include "tests/support/TestHome.h"

#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using Beneath::Resolution;
using Status = RegularFile::Contents::Status;
using testing_support::baseDir;

namespace {

std::string base() {
    return baseDir().toStdString();
}

void write(const std::string& path, const std::string& data) {
    testing_support::writeFile(QString::fromStdString(path),
                               QByteArray(data.data(), qsizetype(data.size())));
}

// A failed assertion returns from this helper only, and the calling test runs on. The target need
// not exist, which the dangling link uses.
void link(const std::string& target, const std::string& at) {
    ASSERT_EQ(::symlink(target.c_str(), at.c_str()), 0) << at;
}

TEST(BeneathNormalised, OneSpellingPerFile) {
    // Empty parts, "." and a trailing slash drop out. A part that is exactly ".." refuses the path
    // even where it would stay inside, as in "d/../m.eml", while "..." and "..m.eml" are ordinary
    // names. A path with nothing left is refused too. The NUL case gives its length because a
    // plain literal would end at "a".
    const struct {
        std::string_view in;
        std::optional<std::string> out;
    } cases[] = {
        {"m.eml", "m.eml"},
        {"./m.eml", "m.eml"},
        {".//m.eml", "m.eml"},
        {"d/./e//m.eml/", "d/e/m.eml"},
        {"...", "..."},
        {"..m.eml", "..m.eml"},
        {"d/../m.eml", std::nullopt},
        {"..", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"", std::nullopt},
        {"./", std::nullopt},
        {std::string_view("a\0b", 3), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Beneath::normalised(c.in), c.out) << c.in;
}

class BeneathRoot : public HomeTest, public ::testing::WithParamInterface<Resolution> {
protected:
    // The outside folder is a sibling of the root, so a link can reach it but no path made only of
    // names beneath the root can.
    void SetUp() override {
        HomeTest::SetUp();
        write(root + "/m.eml", "top");
        write(root + "/d/e/m.eml", "deep");
        write(base() + "/outside/secret.eml", "secret");
    }
    std::string root = base() + "/export";
};

TEST_P(BeneathRoot, OpensOnlyRegularFilesReachedWithoutALink) {
    link(root + "/m.eml", root + "/linked.eml");
    link(root + "/d", root + "/linkedFolder");
    link(base() + "/outside", root + "/out");
    link("../outside/secret.eml", root + "/d/relative.eml");
    link(root + "/nowhere", root + "/dangling.eml");
    ASSERT_EQ(::mkfifo((root + "/fifo.eml").c_str(), 0600), 0);
    // Missing is only for a name that is not there. A link is unreadable whether its target lies
    // inside, outside or nowhere, since it is never followed. So are a folder, and a path that
    // goes on past a regular file.
    const struct {
        std::string_view path;
        Status result;
        std::string bytes;
    } cases[] = {
        {"m.eml", Status::ok, "top"},
        {"./d//e/m.eml", Status::ok, "deep"},
        {"none.eml", Status::missing, ""},
        {"d/none/m.eml", Status::missing, ""},
        {"linked.eml", Status::unreadable, ""},
        {"linkedFolder/e/m.eml", Status::unreadable, ""},
        {"out/secret.eml", Status::unreadable, ""},
        {"d/relative.eml", Status::unreadable, ""},
        {"dangling.eml", Status::unreadable, ""},
        {"d/../m.eml", Status::unreadable, ""},
        {"../outside/secret.eml", Status::unreadable, ""},
        {"/etc/passwd", Status::unreadable, ""},
        {"fifo.eml", Status::unreadable, ""}, // refused at once, never waited on
        {"d", Status::unreadable, ""},
        {"m.eml/x", Status::unreadable, ""},
    };
    const Beneath::Root folder(root, GetParam());
    ASSERT_TRUE(folder.isOpen());
    for (const auto& c : cases) {
        // open() and read() must agree on each path, and a refused read must hand over no bytes.
        const Beneath::File file = folder.open(c.path);
        EXPECT_EQ(file.result, c.result) << c.path;
        EXPECT_EQ(file.isOpen(), c.result == Status::ok) << c.path;
        const RegularFile::Contents contents = folder.read(c.path);
        EXPECT_EQ(contents.status, c.result) << c.path;
        EXPECT_EQ(contents.bytes, c.bytes) << c.path;
    }
    // The status describes the opened file: "deep" is 4 bytes long.
    EXPECT_EQ(folder.open("d/e/m.eml").status.st_size, 4);
}

TEST_P(BeneathRoot, TheRootItselfMayBeReachedThroughALink) {
    // Links are refused only beneath the root; the path to the root itself is the caller's choice.
    link(root, base() + "/alias");
    EXPECT_EQ(Beneath::Root(base() + "/alias", GetParam()).read("m.eml").bytes, "top");
    const Beneath::Root missing(base() + "/no-such-export", GetParam());
    EXPECT_FALSE(missing.isOpen());
    // Without an open root the answer is unreadable, not missing, as nothing can be said about the
    // file. A regular file cannot serve as root either.
    EXPECT_EQ(missing.open("m.eml").result, Status::unreadable);
    EXPECT_FALSE(Beneath::Root(root + "/m.eml", GetParam()).isOpen());
}

// A folder and a link to a folder outside swap places as fast as they can while the file
// beneath is opened again and again: every open gives the inside file or fails, and never the
// one outside.
TEST_P(BeneathRoot, AFolderSwappedForALinkNeverLeadsOutside) {
    // Both files have the same name but different text, so the bytes alone tell which one was
    // reached.
    write(root + "/box/m.eml", "inside");
    write(base() + "/outside/m.eml", "secret");
    link(base() + "/outside", root + "/swap");
    testing_support::SwapLoop swapping(root + "/box", root + "/swap");
    const Beneath::Root folder(root, GetParam());
    int inside = 0, outside = 0;
    // A read that fails in the middle of a swap gives no bytes and counts as neither.
    for (int i = 0; i < 20000; ++i) {
        const RegularFile::Contents contents = folder.read("box/m.eml");
        if (contents.bytes == "inside") ++inside;
        if (contents.bytes == "secret") ++outside;
    }
    // The zero for outside would mean nothing if no swap had happened or every read had failed, so
    // both are ruled out.
    EXPECT_GT(swapping.stop(), 0);
    EXPECT_EQ(outside, 0);
    EXPECT_GT(inside, 0);
}

// The generator makes each test run under both resolutions, and the last argument names the runs
// so that a failure shows which one broke.
INSTANTIATE_TEST_SUITE_P(Resolutions, BeneathRoot,
                         ::testing::Values(Resolution::kernel, Resolution::walk),
                         [](const auto& info) {
                             return info.param == Resolution::kernel ? "kernel" : "walk";
                         });

} // namespace
