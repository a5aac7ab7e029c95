/*
 * Runs each message of a generated corpus through both the parser and the attachment extraction,
 * and requires the two to agree on the size, name and type at every index.
 */
#include "mail/MailParse.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace MailParse;
namespace fs = std::filesystem;

namespace {

// The generated corpus that the ctest fixture writes (MAIL_CORPUS_DIR).
std::vector<fs::path> corpusFiles() {
    std::vector<fs::path> files;
    const char* dir = std::getenv("MAIL_CORPUS_DIR");
    // With the variable unset the list stays empty, and the file count check in the test fails
    // instead of passing unnoticed.
    if (!dir) return files;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".eml") files.push_back(entry.path());
    // Directory order is unspecified; sorting keeps the order of failures the same between runs.
    std::sort(files.begin(), files.end());
    return files;
}

TEST(Corpus, EveryListedSizeEqualsTheExtractedLength) {
    auto files = corpusFiles();
    ASSERT_GE(files.size(), 100u) << "MAIL_CORPUS_DIR holds no corpus";
    size_t checked = 0;
    for (const auto& file : files) {
        auto message = parse(file);
        ASSERT_TRUE(message.has_value()) << file;
        for (size_t i = 0; i < message->attachments.size(); ++i) {
            auto content = attachmentData(file, static_cast<int64_t>(i));
            ASSERT_TRUE(content.has_value()) << file << " #" << i;
            EXPECT_EQ(static_cast<int64_t>(content->data.size()), message->attachments[i].size)
                << file << " #" << i;
            EXPECT_EQ(content->name, message->attachments[i].name);
            EXPECT_EQ(content->mime, message->attachments[i].mime);
            ++checked;
        }
        // The index one past the last attachment must give nothing.
        EXPECT_FALSE(attachmentData(file, static_cast<int64_t>(message->attachments.size())));
    }
    // Guards against a corpus whose messages list too few attachments to prove anything.
    EXPECT_GT(checked, 100u);
}

} // namespace
