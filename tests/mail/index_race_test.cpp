#include "mail/MailIndex.h"
#include "tests/mail/IndexTestSupport.h"
#include "tests/support/SwapLoop.h"

#include <string>

using index_testing::Eml;
using index_testing::write;

namespace {

class IndexRace : public HomeTest {};

// The export's folder "box" and a link to a folder outside the export swap places as fast as
// they can while the index is brought up to date again and again. The files outside have the
// same names; their subject gives them away. No build may ever store one of them.
TEST_F(IndexRace, AFolderSwappedForALinkNeverGetsAFileOutsideIndexed) {
    const std::string root = index_testing::exportRoot();
    const std::string outside = index_testing::base() + "/outside";
    constexpr int kFiles = 200;
    std::string manifest = "path,bytes,sha256,message_id\n";
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = "m" + std::to_string(i) + ".eml";
        Eml inside, secret;
        inside.subject = "inside";
        secret.subject = "secret";
        write(root + "/box/" + name, inside.text());
        write(outside + "/" + name, secret.text());
        manifest += "box/" + name + ",1,a,b\n";
    }
    write(root + "/MANIFEST.csv", manifest);
    ASSERT_EQ(::symlink(outside.c_str(), (root + "/swap").c_str()), 0);

    testing_support::SwapLoop swapping(root + "/box", root + "/swap");
    std::int64_t indexedInside = 0;
    int leaks = 0;
    for (int round = 0; round < 40 && leaks == 0; ++round) {
        MailIndex::build(root);
        for (const MailIndex::Row& row : MailIndex::rows(root, "", {}, 0, kFiles)) {
            if (row.subject == "secret") ++leaks;
            if (row.subject == "inside") ++indexedInside;
        }
    }
    EXPECT_GT(swapping.stop(), 0);
    EXPECT_EQ(leaks, 0);
    EXPECT_GT(indexedInside, 0);
}

} // namespace
