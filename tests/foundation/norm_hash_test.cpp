/*
 * Hashes message files so that two saves of one message compare equal even though their boundary
 * tokens differ. Tokens are replaced by a fixed text before SHA-256 is taken, and the tests
 * compute the expected hash from the replaced text themselves.
 */
#include "foundation/NormHash.h"
#include "tests/support/TestHome.h"

#include <QCryptographicHash>

namespace {

using testing_support::baseDir;
using testing_support::writeFile;

QString sha(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

using NormHashTest = HomeTest;

TEST_F(NormHashTest, HashesWithBoundaryTokensReplaced) {
    // A token is a capital B and two runs of digits, each after an underscore. It may start inside
    // a word and end right before another token: B_1_2B_33_44 becomes B_XB_X.
    const struct {
        QByteArray file;
        QByteArray hashedAs;
    } cases[] = {
        {"--B_123_456\r\n", "--B_X\r\n"},
        {"B_1_2B_33_44", "B_XB_X"},
        {"B_12 B__3 B_4_ B_x_1", "B_12 B__3 B_4_ B_x_1"}, // no full token: unchanged
        {"AB_1_2_3", "AB_X_3"},
        {"b_1_2 \xe9\xff B_9_9", "b_1_2 \xe9\xff B_X"}, // other bytes stay as they are
        {"", ""},
    };
    for (const auto& c : cases) {
        const QString path = baseDir() + "/m.eml";
        writeFile(path, c.file);
        EXPECT_EQ(Reconcile::normHash(path), sha(c.hashedAs)) << c.file.toStdString();
    }
}

TEST_F(NormHashTest, TwoSavesOfOneMessageHashAlike) {
    writeFile(baseDir() + "/1.eml",
              "boundary=\"B_1734_01\"\r\n--B_1734_01\r\nbody\r\n--B_1734_01--");
    // The tokens differ in length as well as digits, so the file sizes differ too.
    writeFile(baseDir() + "/2.eml", "boundary=\"B_99_777\"\r\n--B_99_777\r\nbody\r\n--B_99_777--");
    writeFile(baseDir() + "/3.eml", "boundary=\"B_99_777\"\r\n--B_99_777\r\nBody\r\n--B_99_777--");
    const auto first = Reconcile::normHash(baseDir() + "/1.eml");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), 64);
    EXPECT_EQ(Reconcile::normHash(baseDir() + "/2.eml"), first);
    // A single changed letter in the body must still change the hash.
    EXPECT_NE(Reconcile::normHash(baseDir() + "/3.eml"), first);
    EXPECT_EQ(Reconcile::normHash(baseDir() + "/missing.eml"), std::nullopt);
    EXPECT_EQ(Reconcile::normHash(baseDir()), std::nullopt); // a folder is not a message
}

} // namespace
