/*
 * Runs the command line tool as a separate process and compares its output and exit status with
 * what the library gives for the same export. One test goes from listing the files through two
 * index runs to queries; the other covers missing data and bad arguments. Both use a path below
 * the test home as the export.
 */
#include "mail/MailIndex.h"
#include "tests/mail/IndexTestSupport.h"

#include <QDir>
#include <QProcess>

using index_testing::Eml;
using index_testing::write;

namespace {

struct ToolRun {
    int status;
    std::string out;
};

// Waits up to 60 seconds for the tool to end. Only standard output is returned; error text is not
// part of the comparison.
ToolRun mailtool(const QStringList& args) {
    QProcess p;
    p.start(testing_support::buildDir() + "/bin/dovane-mailtool", args);
    p.waitForFinished(60000);
    return {p.exitCode(), p.readAllStandardOutput().toStdString()};
}

class IndexMailtool : public HomeTest {
protected:
    std::string root = index_testing::exportRoot();
    // Built from `root`, so it has to be declared after it: members are initialised in the order
    // of their declaration.
    QString qroot = QString::fromStdString(root);
};

TEST_F(IndexMailtool, IndexThenQuery) {
    for (int i = 0; i < 30; ++i) {
        Eml m;
        // Only message 7 has the word "budget", which makes it the single hit later, and its
        // quotation marks test the escaping in the JSON output.
        m.subject = "Note " + std::to_string(i) + (i == 7 ? " \"quoted\" budget" : "");
        write(root + "/Acc/Inbox/" + std::to_string(100 + i) + ".eml", m.text());
    }
    // The trailing slash must not lead to a different index.
    EXPECT_EQ(mailtool({"index-path", qroot + "/"}).out, MailIndex::indexPath(root) + "\n");
    const std::string listed = mailtool({"candidates", qroot}).out;
    // Numbers 100 to 129 all have three digits, so the sorted list runs in the order the files
    // were written.
    EXPECT_TRUE(listed.starts_with("{\"paths\":[\"Acc/Inbox/100.eml\",\"Acc/Inbox/101.eml\","))
        << listed;
    EXPECT_TRUE(listed.ends_with("\"Acc/Inbox/129.eml\"],\"rejected\":0}\n")) << listed;

    ToolRun first = mailtool({"index", qroot});
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.out,
              "progress 0/30\nprogress 25/30\nprogress 30/30\n"
              "{\"indexed\":30,\"skipped\":0,\"removed\":0,\"failed\":0,\"cancelled\":false}\n");
    ToolRun second = mailtool({"index", qroot});
    EXPECT_NE(second.out.find("{\"indexed\":0,\"skipped\":30,\"removed\":0,\"failed\":0"),
              std::string::npos);

    EXPECT_EQ(mailtool({"count", qroot}).out, "30\n");
    EXPECT_EQ(mailtool({"count", qroot, "budget"}).out, "1\n");
    const std::string hit = mailtool({"search", qroot, "budget"}).out;
    EXPECT_NE(hit.find("\"subject\":\"Note 7 \\\"quoted\\\" budget\""), std::string::npos) << hit;
    EXPECT_NE(mailtool({"rows", qroot, "--folder", "Acc/Inbox", "--limit", "1"})
                  .out.find("\"folder\":\"Acc/Inbox\""),
              std::string::npos);
    EXPECT_NE(mailtool({"stats", qroot})
                  .out.find("\"folders\":[{\"folder\":\"Acc/Inbox\",\"count\":30}]"),
              std::string::npos);
}

// Status 1 stands for a missing folder or index, status 2 for arguments that cannot be used. The
// count prints nothing while the folder is missing, and "null" once the folder is there without an
// index, which keeps "no index" apart from a count of 0.
TEST_F(IndexMailtool, MissingIndexAndBadNumbers) {
    // A folder that does not exist is an error of its own, with no output.
    EXPECT_EQ(mailtool({"stats", qroot}).status, 1);
    EXPECT_EQ(mailtool({"count", qroot}).out, "");
    ASSERT_TRUE(QDir().mkpath(qroot));
    EXPECT_EQ(mailtool({"stats", qroot}).status, 1);
    EXPECT_EQ(mailtool({"count", qroot}).out, "null\n");
    EXPECT_EQ(mailtool({"rows", qroot, "--limit", "many"}).status, 2);
    EXPECT_EQ(mailtool({"search", qroot}).status, 2);
}

} // namespace
