/*
 * Writes small mail files under the test base directory and compares what Exporter says of them
 * with expected verdicts, reason codes, Message-IDs and byte counts. Inspection comes in two
 * forms, with and without a SHA-256 hash, and both must give the same result for the same file.
 * The hash is checked against one computed from the bytes in memory. The boundary parser is tested
 * on bare header values and needs no file.
 */
#include "base/Sha256.h"
#include "export/Exporter.h"
#include "tests/support/TestHome.h"

#include <QFile>

using testing_support::baseDir;
using testing_support::writeFile;

namespace {

// `afterClose` lands behind the closing `--XYZ--` line, so it sets how far that line is from the
// end of the file. With "" the message is valid; with 16384 bytes of 'z' the closing line no
// longer counts and the verdict is multipart-open.
QByteArray multipart(const QByteArray& afterClose) {
    return "From: a@b\nContent-Type: multipart/mixed; boundary=\"XYZ\"\n\n--XYZ\n"
           "Content-Type: text/plain\n\nhi\n--XYZ--\n" +
           afterClose;
}

// The 3000 'Q' bytes keep the header, which has spaces of its own, well away from the tail under
// test. The encoding name is in capitals here and in small letters in the last row of the table,
// so both spellings are covered.
QByteArray base64Body(const QByteArray& tail) {
    return "From: a@b\nContent-Transfer-Encoding: BASE64\n\n" + QByteArray(3000, 'Q') + "\r\n" +
           tail;
}

} // namespace

TEST(Inspect, Verdicts) {
    const struct {
        const char* what;
        // Held as QByteArray because two rows contain a NUL. QByteArrayLiteral takes its length
        // from the literal, while a conversion from `const char*` would stop at the first NUL and
        // lose the rest.
        QByteArray content;
        bool valid;
        const char* reason;
        // Also expected for a file that is refused: the row with a NUL at the end is invalid and
        // still reports <n>.
        const char* messageID;
    } cases[] = {
        {"empty file", "", false, "empty", ""},
        {"one byte", "x", false, "no-header-end", ""},
        {"no blank line", "From: a@b\nSubject: s\n", false, "no-header-end", ""},
        {"header over 64 KiB", "From: a@b\nX-Long: " + QByteArray(70000, 'a') + "\n\nbody", false,
         "no-header-end", ""},
        {"leading blank line", "\n\nFrom: a@b\n\nbody", false, "no-headers", ""},
        {"no known header", "X-Foo: 1\nX-Bar: 2\n\nbody", false, "no-headers", ""},
        {"a spaced name is no header", "Message ID: <x>\n\nbody", false, "no-headers", ""},
        {"plain LF", "From: a@b\nMessage-ID:  <1@x> \n\nbody\n", true, "", "<1@x>"},
        {"CRLF", "From: a@b\r\nMessage-Id:\t<2@x>\r\n\r\nbody\r\n", true, "", "<2@x>"},
        {"continuation lines",
         "Message-ID:\r\n <3@x>\r\nContent-Type: multipart/mixed;\r\n\tboundary=B\r\n\r\n--B--\r\n",
         true, "", "<3@x>"},
        {"two Message-IDs, the first wins", "Message-ID: <first>\nMessage-ID: <second>\n\nb", true,
         "", "<first>"},
        {"multipart without boundary", "From: a@b\nContent-Type: multipart/mixed\n\nbody", true, "",
         ""},
        {"multipart closed", multipart(""), true, "", ""},
        {"multipart never closed",
         "From: a@b\nContent-Type: multipart/mixed; boundary=XYZ\n\n--XYZ\nhi\n", false,
         "multipart-open", ""},
        {"multipart closed too far from the end", multipart(QByteArray(16384, 'z')), false,
         "multipart-open", ""},
        {"NUL in a short file's header", QByteArrayLiteral("From: a@b\nX: \0\n\nbody"), false,
         "nul-tail", ""},
        {"NUL at the end", QByteArrayLiteral("From: a@b\nMessage-ID: <n>\n\nbody\0"), false,
         "nul-tail", "<n>"},
        {"base64 tail clean", base64Body("QUJD\r\n=="), true, "", ""},
        {"base64 tail with a space", base64Body("QU JD"), false, "base64-tail", ""},
        {"base64 tail with a TAB", base64Body("QU\tJD"), false, "base64-tail", ""},
        {"base64 header is not body", "From: a b\tc\nContent-Transfer-Encoding: base64\n\nQUJD",
         true, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one path, so each write must fully replace the content before it; the
        // check of `got.bytes` would notice leftovers.
        const QString path = baseDir() + "/m.eml";
        writeFile(path, c.content);
        const Exporter::Inspection got = Exporter::inspectDetail(path);
        EXPECT_EQ(got.valid, c.valid);
        EXPECT_EQ(got.reason, QString::fromLatin1(c.reason));
        EXPECT_EQ(got.messageID, QString::fromLatin1(c.messageID));
        EXPECT_EQ(got.bytes, c.content.size());
        // One read for the verdict and the hash gives the same verdict.
        const auto [again, hash] = Exporter::inspectAndHash(path);
        EXPECT_EQ(again, got);
        EXPECT_EQ(hash.toStdString(), Sha256::hex(c.content.constData(), size_t(c.content.size())));
    }
}

// Both files give the reason "empty" and differ in the size reported: 15 for the locked one (9 for
// the From line, 2 line ends, 4 for the body), 0 for the missing one. The size is thus known even
// where the content can't be read.
TEST(Inspect, UnreadableAndMissingFilesAreEmpty) {
    const QString path = baseDir() + "/locked.eml";
    writeFile(path, "From: a@b\n\nbody");
    QFile::setPermissions(path, QFileDevice::Permissions());
    // A user such as root can open the file in spite of its empty permissions, and then the
    // expected verdict would not hold.
    if (QFile(path).open(QIODevice::ReadOnly)) GTEST_SKIP() << "running with read-all rights";
    EXPECT_EQ(Exporter::inspectDetail(path), (Exporter::Inspection{false, 15, "", "empty"}));
    EXPECT_EQ(Exporter::inspectDetail(baseDir() + "/none.eml"),
              (Exporter::Inspection{false, 0, "", "empty"}));
}

TEST(Inspect, LargeFileIsJudgedByItsEnds) {
    const QString path = baseDir() + "/big.eml";
    QByteArray content = multipart("");
    // The filler goes between the opening and the closing boundary, so the header stays at the
    // start and the closing line at the end of a file of about 3 MB. The hash below must still
    // cover the filler.
    content.insert(content.indexOf("hi\n"), QByteArray(3'000'000, 'w'));
    writeFile(path, content);
    EXPECT_TRUE(Exporter::inspectDetail(path).valid);
    const auto [verdict, hash] = Exporter::inspectAndHash(path);
    EXPECT_TRUE(verdict.valid);
    EXPECT_EQ(hash.toStdString(), Sha256::hex(content.constData(), size_t(content.size())));
}

// A quoted value keeps its space, the parameter name matches in capitals and with blanks around
// '=', and an unquoted value ends at ';'. A missing parameter gives nullopt, not an empty string.
TEST(Inspect, BoundaryParameter) {
    const struct {
        const char* value;
        std::optional<QString> boundary;
    } cases[] = {{"multipart/mixed; boundary=\"a b\"", "a b"},
                 {"multipart/mixed; BOUNDARY = abc;x=1", "abc"},
                 {"multipart/mixed; charset=x", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(Exporter::boundary(c.value), c.boundary) << c.value;
}
