/*
 * Tests the texts that accompany an export and the check that supplies their figures. The check
 * turns a list of relative paths into rows of path, size, digest and message id, and names files
 * that do not look like mail. Such rows become the CSV manifest, either as a string or written to
 * disk, and the two forms must agree byte for byte. The readme text is built separately from
 * totals.
 */
#include "export/ExportManifest.h"
#include "tests/support/TestHome.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>

using testing_support::baseDir;
using testing_support::writeFile;

namespace {

// Passes the check because it is not empty and has a blank line ending its headers; the tests
// below break one of these at a time.
const QByteArray kMessage = "From: a@example.org\r\nMessage-ID: <m@x>\r\n\r\nbody\r\n";

} // namespace

TEST(ExportManifest, CheckKeepsTheGivenOrderAndCountsWhatFails) {
    const QString root = baseDir() + "/check/";
    QStringList files;
    for (int i = 0; i < 120; ++i) {
        // Names run downwards, from A/119.eml to A/0.eml, so a check that sorted its rows would
        // fail.
        const QString rel = QStringLiteral("A/%1.eml").arg(119 - i);
        // The i extra bytes give every file its own size and digest, so a result stored in the
        // wrong row shows up: row 3 must be exactly 3 bytes longer than the bare message.
        writeFile(root + rel, kMessage + QByteArray(i, 'x'));
        files.append(rel);
    }
    writeFile(root + files[7], "");           // empty: not a message
    writeFile(root + files[9], "no headers"); // no header end
    files.append("A/missing.eml");
    // Atomic so that the tally holds even if progress is reported from several threads.
    std::atomic<int> reports{0};
    const ExportManifest::Check c = ExportManifest::check(root, files, [&](double share) {
        EXPECT_GE(share, 0.0);
        EXPECT_LT(share, 1.0);
        ++reports;
    });
    ASSERT_EQ(c.rows.size(), 121);
    for (int i = 0; i < 121; ++i)
        EXPECT_EQ(c.rows[i].path, files[i]);
    EXPECT_EQ(c.rows[3].bytes, kMessage.size() + 3);
    EXPECT_EQ(c.rows[3].messageID, "<m@x>");
    EXPECT_EQ(c.rows[3].sha, Exporter::sha256(root + files[3]).value_or("?"));
    // An invalid file keeps its row, which is why there are 121 rows although 3 files failed.
    EXPECT_EQ(c.rows[120].sha, "");
    EXPECT_EQ(c.invalid, 3);
    // Each named with why, in the order given; a file that cannot be read has no digest.
    EXPECT_EQ(c.invalidFiles, (QStringList{files[7] + " (empty)", files[9] + " (no-header-end)",
                                           "A/missing.eml (unreadable)"}));
    EXPECT_EQ(reports.load(), 5); // after files 0, 25, 50, 75, 100
    EXPECT_EQ(c.longestPath, 13); // "A/missing.eml"
}

TEST(ExportManifest, OnlyTheFirstInvalidFilesAreNamed) {
    const QString root = baseDir() + "/many/";
    QStringList files;
    for (int i = 0; i < ExportManifest::Check::namedInvalid + 3; ++i) {
        files.append(QStringLiteral("A/%1.eml").arg(i));
        writeFile(root + files.back(), "");
    }
    const ExportManifest::Check c = ExportManifest::check(root, files);
    EXPECT_EQ(c.invalid, ExportManifest::Check::namedInvalid + 3);
    ASSERT_EQ(c.invalidFiles.size(), ExportManifest::Check::namedInvalid);
    // The list keeps the earliest names and drops the later ones, while the invalid count above
    // still covers them all.
    EXPECT_EQ(c.invalidFiles.back(), files[ExportManifest::Check::namedInvalid - 1] + " (empty)");
}

TEST(ExportManifest, ManifestQuotesPathAndMessageIdOnly) {
    // The second row has no digest and no id: the digest stays a bare empty field, but the id is
    // still written as a pair of quotes.
    const QString text = ExportManifest::manifestText(
        {{"A/say \"hi\", ok.eml", 12, "ab", "<q\"x>"}, {"B/2.eml", 3, "", ""}});
    EXPECT_EQ(text, "path,bytes,sha256,message_id\n"
                    "\"A/say \"\"hi\"\", ok.eml\",12,ab,\"<q\"\"x>\"\n"
                    "\"B/2.eml\",3,,\"\"\n");
}

TEST(ExportManifest, AWrittenManifestHoldsTheRowsOfManyChunksAndNothingElse) {
    QList<Exporter::Row> rows;
    // The "ț" takes two bytes in UTF-8 and the quotes are doubled, so text length and byte length
    // differ. With about 110 bytes a row, the output comes to over 3 MB.
    for (int i = 0; i < 30000; ++i) // a text of several megabytes
        rows.append({QStringLiteral("Acc/Inbox/%1 \"ț\".eml").arg(i), i, QString(64, u'a'),
                     QStringLiteral("<%1@x>").arg(i)});
    const QString path = testing_support::baseDir() + "/MANIFEST.csv";
    ASSERT_TRUE(ExportManifest::writeManifest(path, rows));
    EXPECT_EQ(testing_support::readFile(path), ExportManifest::manifestText(rows).toUtf8());
    EXPECT_FALSE(QFile::exists(path + ".tmp"));
    // A missing parent folder makes the write fail, and it must not be created on the way.
    EXPECT_FALSE(
        ExportManifest::writeManifest(testing_support::baseDir() + "/no/MANIFEST.csv", rows));
    EXPECT_FALSE(QFile::exists(testing_support::baseDir() + "/no"));
}

TEST(ExportManifest, ReadmeWithAndWithoutTheRecoveryLine) {
    const QString plain = ExportManifest::readmeText("2026-12-16 08:00", 3, 120, 0);
    EXPECT_EQ(plain, "Dovane export 2026-12-16 08:00\nmessages: 3\nbytes: 120\nverification: "
                     "every file checked (non-empty, mail headers) and SHA-256 recorded in "
                     "MANIFEST.csv; the copy at the destination is re-hashed and compared.\n");
    EXPECT_EQ(ExportManifest::readmeText("2026-12-16 08:00", 3, 120, 2),
              plain +
                  "recovery: 2 incomplete file(s) from an interrupted run were set aside on "
                  "this computer (not part of this export); those messages were exported again.\n");
}
