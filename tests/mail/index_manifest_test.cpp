/*
 * Checks how the list of files to index is found. One part reads the first field of each manifest
 * line as plain text; the other asks for the candidates of a folder, which adds path checks,
 * removal of repeats and a count of refused rows. A readable manifest decides alone, and without
 * one the folder itself is listed. When a manifest is there but cannot be used, the answer is
 * nullopt, which callers must keep apart from an empty list.
 */
#include "mail/IndexCandidates.h"
#include "tests/mail/IndexTestSupport.h"

#include <QDir>

#include <filesystem>
#include <functional>
#include <sys/stat.h>

using index_testing::write;
using MailIndex::Candidates;

namespace {

// `name` is printed when a case fails, and `fields` holds the expected first fields in file order.
struct ManifestCase {
    const char* name;
    std::string data;
    std::vector<std::string> fields;
};

// Only the first line that is not blank can be a header, recognised by a first field "path" in
// either case; later lines with that word are data. Line breaks and commas inside quotes belong to
// the field, empty fields are left out, and bytes that are not valid UTF-8 become the replacement
// character.
TEST(IndexManifest, FirstFields) {
    const std::string header = "path,bytes,sha256,message_id\n";
    const ManifestCase cases[] = {
        {"empty", "", {}},
        {"header only", header, {}},
        {"header dropped", header + "a/1.eml,10,ab,<x@y>\n", {"a/1.eml"}},
        {"header in capitals", "PATH,BYTES\na.eml,1\n", {"a.eml"}},
        {"later path line kept", "a.eml,1\npath,2\n", {"a.eml", "path"}},
        {"blank lines keep the header rule", "\n\npath,x\nb.eml\n", {"b.eml"}},
        {"byte-order mark", "\xEF\xBB\xBFpath,bytes\na.eml,1\n", {"a.eml"}},
        {"byte-order mark before a path",
         "\xEF\xBB\xBF"
         "a.eml,1\n",
         {"a.eml"}},
        {"CRLF", "path,x\r\na.eml,1\r\nb.eml,2\r\n", {"a.eml", "b.eml"}},
        {"lone CR", "a.eml,1\rb.eml,2", {"a.eml", "b.eml"}},
        {"no final line break", "a.eml,1", {"a.eml"}},
        {"comma inside quotes", "\"a,b.eml\",1\n", {"a,b.eml"}},
        {"doubled quote", "\"a\"\"b.eml\",1\n", {"a\"b.eml"}},
        {"line break inside quotes", "\"a\nb.eml\",1\n", {"a\nb.eml"}},
        {"quoted later field", "a.eml,\"x,\ny\"\nb.eml\n", {"a.eml", "b.eml"}},
        {"empty quoted field skipped", "\"\",1\nc.eml\n", {"c.eml"}},
        {"invalid UTF-8", "a\xFF.eml,1\n", {"a\xEF\xBF\xBD.eml"}},
        {"truncated sequence", "\xC3,1\n", {"\xEF\xBF\xBD"}},
        {"duplicates kept here", "a.eml\na.eml\n", {"a.eml", "a.eml"}},
    };
    for (const ManifestCase& c : cases)
        EXPECT_EQ(MailIndex::manifestFirstFields(c.data), c.fields) << c.name;
}

class IndexCandidates : public HomeTest {
protected:
    // Ends with a slash, so file names are appended to it directly.
    std::string base = index_testing::exportRoot() + "/";
};

TEST_F(IndexCandidates, ManifestRefusesUnsafeAndRepeatedPaths) {
    using namespace std::string_literals;
    write(base + "MANIFEST.csv", "path,bytes,sha256,message_id\n"
                                 "Acc/Inbox/1.eml,1,a,b\n"
                                 "Acc/Inbox/1.eml,1,a,b\n"
                                 "/etc/passwd,1,a,b\n"
                                 "Acc/../../secret.eml,1,a,b\n"
                                 "..,1,a,b\n"
                                 "Acc/..hidden.eml,1,a,b\n"
                                 "\"Acc/nul\0.eml\",1,a,b\n"
                                 "Acc/Inbox/0.eml,1,a,b\n"s);
    const auto got = MailIndex::candidates(base);
    ASSERT_TRUE(got);
    // The four refusals are the absolute path, the two with a ".." part and the one with a zero
    // byte. The repeated row is dropped without being counted, "..hidden.eml" passes because the
    // two dots are not a whole path part, and the manifest's order is kept.
    EXPECT_EQ(*got, (Candidates{{"Acc/Inbox/1.eml", "Acc/..hidden.eml", "Acc/Inbox/0.eml"}, 4}));
}

// Rows naming one file under several spellings are one candidate, in its plain spelling: the
// file is never indexed twice under two folders.
TEST_F(IndexCandidates, OneFileUnderSeveralSpellingsIsOneCandidate) {
    write(base + "MANIFEST.csv", "path,bytes,sha256,message_id\n"
                                 "./m.eml,1,a,b\n"
                                 "m.eml,1,a,b\n"
                                 ".//m.eml,1,a,b\n"
                                 "d/../m.eml,1,a,b\n"
                                 "Acc//Inbox/./1.eml,1,a,b\n"
                                 "Acc/Inbox/1.eml/,1,a,b\n"
                                 "./,1,a,b\n");
    const auto got = MailIndex::candidates(base);
    ASSERT_TRUE(got);
    // Extra slashes and "." parts are taken out before paths are compared, leaving two files. The
    // two refusals are d/../m.eml and "./", which has no name left.
    EXPECT_EQ(*got, (Candidates{{"m.eml", "Acc/Inbox/1.eml"}, 2}));
}

// A manifest with a header and no rows says that nothing is exported. The file in the folder must
// not be picked up by falling back to a listing.
TEST_F(IndexCandidates, EmptyManifestGivesAnEmptyList) {
    write(base + "MANIFEST.csv", "path,bytes,sha256,message_id\r\n");
    write(base + "Acc/a.eml", "x");
    EXPECT_EQ(MailIndex::candidates(base), (Candidates{{}, 0}));
}

TEST_F(IndexCandidates, UnknownWhenTheManifestCannotBeRead) {
    // A folder takes the manifest's name, so something is there that cannot be read as a file.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(base + "MANIFEST.csv")));
    EXPECT_EQ(MailIndex::candidates(base), std::nullopt);
}

// Each case puts something other than a plain file of accepted size in the manifest's place. The
// answer must come at once: opening a FIFO for reading normally waits for a writer, and /dev/zero
// never ends.
TEST_F(IndexCandidates, SpecialManifestsAreNeverFollowedOrWaitedOn) {
    write(base + "Acc/a.eml", "x");
    write(base + "elsewhere.csv", "path\nAcc/a.eml\n");
    const std::string manifest = base + "MANIFEST.csv";
    const struct {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"link to a file outside",
         [&] { std::filesystem::create_symlink("/etc/passwd", manifest); }},
        {"link to a file inside",
         [&] { std::filesystem::create_symlink("elsewhere.csv", manifest); }},
        {"link to an endless device",
         [&] { std::filesystem::create_symlink("/dev/zero", manifest); }},
        {"dangling link", [&] { std::filesystem::create_symlink("/nonexistent", manifest); }},
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(manifest.c_str(), 0644), 0); }},
        {"larger than the cap",
         [&] {
             write(manifest, "path\n");
             // Resizing extends the file to one byte over the cap without writing the data out.
             std::filesystem::resize_file(manifest, MailIndex::kMaxManifestBytes + 1);
         }},
    };
    for (const auto& c : cases) {
        // Removing a link deletes the link and leaves its target, so elsewhere.csv survives for
        // the next case.
        std::filesystem::remove(manifest);
        c.make();
        EXPECT_EQ(MailIndex::candidates(base), std::nullopt) << c.name;
    }
    std::filesystem::remove(manifest);
    // The same folder with an ordinary manifest gives its file, which shows that the earlier
    // answers came from the manifest and not from the folder.
    write(manifest, std::string("path\nAcc/a.eml\n"));
    EXPECT_EQ(MailIndex::candidates(base), (Candidates{{"Acc/a.eml"}, 0}));
}

// A manifest known to exist but not downloaded gives an unknown list, not a listing of the folder.
TEST_F(IndexCandidates, UnknownWhenOnlyTheCloudPlaceholderIsThere) {
    write(base + ".MANIFEST.csv.icloud", "");
    write(base + "Acc/a.eml", "x");
    EXPECT_EQ(MailIndex::candidates(base), std::nullopt);
}

// The ending is matched without regard to case, so x.EML counts and a.emlx does not. Names
// starting with a dot are left out, whether file, folder or link. The accented name comes after
// z.eml because its code point is higher.
TEST_F(IndexCandidates, ListingFallbackTakesVisibleEmlFilesInCodePointOrder) {
    for (const char* rel : {"b.eml", "Acc/x.EML", "Acc/c.eml", "\xC3\xA9.eml", "z.eml",
                            ".hidden.eml", ".dir/y.eml", "Acc/.sub/q.eml", "notes.txt", "a.emlx"})
        write(base + rel, "x");
    std::filesystem::create_symlink("/nonexistent", base + "Acc/.link.eml");
    const auto got = MailIndex::candidates(base);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, (Candidates{{"Acc/c.eml", "Acc/x.EML", "b.eml", "z.eml", "\xC3\xA9.eml"}, 0}));
}

// A missing folder is an empty list with no refusals, not an unknown one.
TEST_F(IndexCandidates, MissingFolderListsNothing) {
    EXPECT_EQ(MailIndex::candidates(base), (Candidates{{}, 0}));
}

} // namespace
