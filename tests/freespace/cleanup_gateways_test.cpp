/*
 * Runs the batch calls a gateway inherits when it implements just the one-message calls, then
 * turns the record statuses and delete modes to text and back.
 */
#include "freespace/CleanupGateways.h"

#include <gtest/gtest.h>

namespace {

// A gateway that supplies only the single forms: ids starting with "gone" are absent, "bad"
// fails to delete, "crash" stops everything.
class SingleFormsGateway final : public Cleanup::OutlookGateway {
public:
    // Filled after both throws below are passed, so it shows in order how far a batch got.
    QStringList deleted;

    bool exists(const QString& id) override { return !id.startsWith("gone"); }
    bool identityMatches(const Cleanup::Meta& meta) override { return meta.subject == "same"; }
    void deleteMessage(const QString& id) override {
        // A runtime_error costs this one message and deleteBatch goes on; Cleanup::Crash passes
        // through it and ends the batch.
        if (id.startsWith("bad")) throw std::runtime_error("refused");
        if (id.startsWith("crash")) throw Cleanup::Crash("stop");
        deleted.append(id);
    }
    QHash<QString, Cleanup::ContentCheck>
    contentCheck(const QList<Cleanup::ContentItem>&) override {
        return {};
    }
};

TEST(CleanupGateways, DefaultBatchFormsAskTheSingleForms) {
    SingleFormsGateway gateway;
    EXPECT_EQ(gateway.existsBatch({}), QSet<QString>());
    EXPECT_EQ(gateway.existsBatch({"1", "gone2", "3"}), (QSet<QString>{"1", "3"}));
    EXPECT_EQ(gateway.identityMatchesBatch({}), QSet<QString>());
    Cleanup::Meta same, other;
    same.outlookID = "7";
    same.subject = "same";
    other.outlookID = "8";
    // The second record has an empty subject, so just the first matches, and it is returned by its
    // outlookID.
    EXPECT_EQ(gateway.identityMatchesBatch({same, other}), QSet<QString>{"7"});

    gateway.deleteBatch({"1", "bad2", "3"}); // goes on after a failing id
    EXPECT_EQ(gateway.deleted, (QStringList{"1", "3"}));
    EXPECT_THROW(gateway.deleteBatch({"4", "crash5", "6"}), Cleanup::Crash);
    // "4" went before the crash and stays deleted; "6" was never tried.
    EXPECT_EQ(gateway.deleted, (QStringList{"1", "3", "4"}));
}

TEST(CleanupRecords, RawTextsBothWays) {
    // Listed by hand: a status added to the enum is covered once it is added here.
    for (const auto s :
         {Cleanup::Status::pending, Cleanup::Status::deleted, Cleanup::Status::purged,
          Cleanup::Status::failed, Cleanup::Status::restored, Cleanup::Status::emptied})
        EXPECT_EQ(Cleanup::statusFrom(Cleanup::statusText(s)), s);
    // Texts match exactly: a capital here, or a leading blank below, gives nullopt.
    EXPECT_EQ(Cleanup::statusFrom("Deleted"), std::nullopt);
    EXPECT_EQ(Cleanup::deleteModeFrom("trash"), Cleanup::DeleteMode::trash);
    EXPECT_EQ(Cleanup::deleteModeText(Cleanup::DeleteMode::purge), "purge");
    EXPECT_EQ(Cleanup::deleteModeFrom(" purge"), std::nullopt);
    const Cleanup::Filters defaults;
    EXPECT_TRUE(defaults.excludeUnread && defaults.excludeFlagged);
    EXPECT_EQ(defaults.minAgeDays, 30);
}

} // namespace
