/*
 * Checks how a message gets from disk to the parser: which files are accepted, how many bytes are
 * read, and which names a file may be saved under. The MessageFileTest cases put files on disk,
 * then call parse for the listing and attachmentData for one attachment's bytes. The two treat a
 * byte limit differently: parse cuts the file, attachmentData refuses it. The SafeSaveName cases
 * touch no file and just compare strings.
 */
#include "mail/MailParse.h"
#include "tests/mail/MimeBuilder.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace MailParse;
namespace fs = std::filesystem;

namespace {

class MessageFileTest : public HomeTest {
protected:
    fs::path path(const std::string& name) const {
        return fs::path(testing_support::baseDir().toStdString()) / name;
    }
    fs::path write(const std::string& name, const std::string& data) const {
        fs::path p = path(name);
        std::ofstream(p, std::ios::binary) << data;
        return p;
    }
};

TEST_F(MessageFileTest, MaxBytesBoundary) {
    const std::string data = "Subject: s\n\n0123456789";
    fs::path p = write("m.eml", data);
    // The header takes 12 bytes and the body 10, so n is 22: a limit of 21 loses just the final
    // "9".
    const auto n = static_cast<int64_t>(data.size());
    auto whole = parse(p, n);
    ASSERT_TRUE(whole.has_value());
    EXPECT_FALSE(whole->truncated);
    EXPECT_EQ(whole->text, "0123456789");
    auto cut = parse(p, n - 1);
    ASSERT_TRUE(cut.has_value());
    EXPECT_TRUE(cut->truncated);
    EXPECT_EQ(cut->text, "012345678");
    EXPECT_FALSE(parse(p, 0).has_value());
    EXPECT_FALSE(parse(p, -5).has_value());
    EXPECT_FALSE(parse(p, std::numeric_limits<int64_t>::max())->truncated);
}

TEST_F(MessageFileTest, MailboxSeparatorLine) {
    // The time in this line has colons, but the text before the first one holds spaces and so is
    // no field name. The line has to be skipped for Subject to be reached.
    auto m =
        parse(write("m.eml", "From someone@example.com Mon Jan  1 00:00:00 2024\nSubject: s\n\nb"));
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->subject, "s");
}

TEST_F(MessageFileTest, OnlyNonEmptyRegularFilesParse) {
    write("empty.eml", "");
    fs::create_directory(path("dir"));
    fs::path fifo = path("fifo");
    // Nothing writes to this pipe, so a plain blocking open would wait forever and hang the test
    // instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::path target = write("target.eml", "Subject: s\n\nb");
    fs::create_symlink(target, path("link.eml"));
    for (const char* name : {"missing.eml", "empty.eml", "dir", "fifo", "link.eml"}) {
        EXPECT_FALSE(parse(path(name)).has_value()) << name;
        EXPECT_FALSE(attachmentData(path(name), 0).has_value()) << name;
    }
    // The target parses by its own path, so link.eml was refused for being a link and not for its
    // content.
    EXPECT_TRUE(parse(target).has_value());
}

// Root reads every file, so as root the check runs in a child that drops to "nobody".
TEST_F(MessageFileTest, UnreadableFile) {
    char name[] = "/tmp/dovane-mail-unreadable-XXXXXX";
    int fd = ::mkstemp(name);
    ASSERT_GE(fd, 0);
    const std::string data = "Subject: s\n\nb";
    ASSERT_EQ(::write(fd, data.data(), data.size()), static_cast<ssize_t>(data.size()));
    ASSERT_EQ(::fchmod(fd, 0), 0);
    ::close(fd);
    auto unreadable = [&] {
        return !parse(name).has_value() && !attachmentData(name, 0).has_value();
    };
    if (::geteuid() != 0) {
        EXPECT_TRUE(unreadable());
    } else {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The group goes first, since after setuid the process has no right left to change it.
            // Status 2 means the drop failed, 1 that a call gave a result, 0 that both refused, so
            // a failed drop cannot pass for a refusal.
            bool dropped = ::setgid(65534) == 0 && ::setuid(65534) == 0;
            ::_exit(!dropped ? 2 : unreadable() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        // Readable again, the same file parses: the refusal came from the permission.
        ASSERT_EQ(::chmod(name, 0644), 0);
        pid_t again = ::fork();
        ASSERT_GE(again, 0);
        if (again == 0) {
            bool dropped = ::setgid(65534) == 0 && ::setuid(65534) == 0;
            ::_exit(!dropped ? 2 : parse(name).has_value() ? 0 : 1);
        }
        ASSERT_EQ(::waitpid(again, &status, 0), again);
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    ::unlink(name);
}

TEST_F(MessageFileTest, ExtractionRefusesFilesOverItsLimitWhileParsingCuts) {
    std::string data =
        mailtest::mixed(mailtest::part("Content-Type: application/x; name=a", "AAAA") +
                        mailtest::part("Content-Type: application/x; name=b", "BBBB"));
    fs::path p = write("m.eml", data);
    const auto n = static_cast<int64_t>(data.size());
    // Attachment 0 is refused too, although its own bytes lie well within the limit.
    EXPECT_FALSE(attachmentData(p, 0, n - 1).has_value());
    ASSERT_TRUE(attachmentData(p, 1, n).has_value());
    EXPECT_EQ(attachmentData(p, 1, n)->data, "BBBB");
    // Listed from a cut prefix, the attachments keep their whole-file positions.
    auto listed =
        parse(p, static_cast<int64_t>(data.find("\n--B\nContent-Type: application/x; name=b")));
    ASSERT_TRUE(listed.has_value());
    EXPECT_TRUE(listed->truncated);
    // The cut falls before the line break ahead of the second delimiter. In an unclosed last part
    // that break would count as content, and the size would be 5 where extraction gives 4.
    ASSERT_EQ(listed->attachments.size(), 1u);
    EXPECT_EQ(attachmentData(p, 0)->name, listed->attachments[0].name);
    EXPECT_EQ(static_cast<int64_t>(attachmentData(p, 0)->data.size()), listed->attachments[0].size);
}

// A message of an export named by a stored path is read only beneath the export: a link on the
// way, a climb with "..", or an absolute path gives nothing, as a missing file does.
TEST_F(MessageFileTest, MessagesOfAnExportAreReadOnlyBeneathItsRoot) {
    const std::string message =
        mailtest::mixed(mailtest::part("Content-Type: application/x; name=a", "AAAA"));
    fs::create_directories(path("export/Acc"));
    fs::create_directories(path("outside"));
    write("export/Acc/m.eml", message);
    // A valid message lies outside, so a path that escapes the export shows up as a result and not
    // as a parse failure.
    write("outside/secret.eml", message);
    fs::create_symlink(path("outside"), path("export/out"));
    fs::create_symlink(path("export/Acc"), path("export/Alias"));
    fs::create_symlink("Acc/m.eml", path("export/l.eml"));
    const Beneath::Root root(path("export"));
    // A "./" and a doubled slash are accepted. "Acc/../Acc/m.eml" is refused although it leads
    // back to the same file, and so is Alias, whose target is inside the export.
    const struct {
        const char* relative;
        bool found;
    } cases[] = {
        {"Acc/m.eml", true},         {"./Acc//m.eml", true}, {"Alias/m.eml", false},
        {"out/secret.eml", false},   {"l.eml", false},       {"../outside/secret.eml", false},
        {"Acc/../Acc/m.eml", false}, {"/etc/passwd", false}, {"Acc/none.eml", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseBeneath(root, c.relative).has_value(), c.found) << c.relative;
        const auto data = attachmentDataBeneath(root, c.relative, 0);
        EXPECT_EQ(data.has_value(), c.found) << c.relative;
        if (data) EXPECT_EQ(data->data, "AAAA") << c.relative;
    }
    // The read limits hold as for a path: parsing cuts, extraction refuses.
    const auto size = static_cast<int64_t>(message.size());
    EXPECT_TRUE(parseBeneath(root, "Acc/m.eml", size - 1)->truncated);
    EXPECT_FALSE(parseBeneath(root, "Acc/m.eml", size)->truncated);
    EXPECT_FALSE(attachmentDataBeneath(root, "Acc/m.eml", 0, size - 1).has_value());
    EXPECT_FALSE(attachmentDataBeneath(root, "Acc/m.eml", -1).has_value());
}

// Only what follows the last slash or backslash is kept, so "dir/" leaves nothing and gets the
// placeholder. A leading dot gets an underscore in front, which keeps the saved file from being
// hidden. Controls and direction marks are removed, while an invalid byte is replaced by U+FFFD.
TEST(SafeSaveName, Rules) {
    const std::pair<std::string, std::string> cases[] = {
        {"report.pdf", "report.pdf"},
        {"../../etc/passwd", "passwd"},
        {"C:\\Users\\x\\file.doc", "file.doc"},
        {"dir/", "(fără nume)"},
        {".", "(fără nume)"},
        {"..", "(fără nume)"},
        {"", "(fără nume)"},
        {".bashrc", "_.bashrc"},
        {"a\x01\tb\x7F.txt", "ab.txt"},
        {"invoice\xE2\x80\xAEtxt.exe", "invoicetxt.exe"}, // right-to-left override
        {"x\xE2\x81\xA6y\xE2\x80\x8F.pdf", "xy.pdf"},
        {"\xC8\x98"
         "a.txt",
         "\xC8\x98"
         "a.txt"},
        {"\xE9t\xE9.txt", "\xEF\xBF\xBDt\xEF\xBF\xBD.txt"}, // invalid UTF-8 repaired
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(safeSaveName(in), out) << in;
}

// With 4 bytes for ".pdf", 251 of the 255 are left for the stem. Two-byte letters cannot fill an
// odd count, so 125 of them stay; a cut at 251 would leave half a letter and invalid UTF-8.
// One-byte letters fill all 255.
TEST(SafeSaveName, LongNamesKeepTheirExtensionAndWholeCharacters) {
    std::string stem;
    for (int i = 0; i < 200; ++i)
        stem += "\xC8\x99"; // 400 bytes
    std::string name = safeSaveName(stem + ".pdf");
    EXPECT_LE(name.size(), 255u);
    EXPECT_TRUE(name.ends_with(".pdf"));
    EXPECT_EQ(name.size(), 254u); // 125 two-byte letters, then ".pdf"
    EXPECT_EQ(safeSaveName(std::string(300, 'a')).size(), 255u);
}

} // namespace
