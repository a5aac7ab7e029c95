#pragma once
// Tests that drive the real stand-in engine over the small mailbox of mailbox_fixture, with the
// engine's private files in a temporary folder of the test's own: whatever happened, nothing
// may be left there at the end.
#include "tests/engine/EngineFixtures.h"
#include "tests/standin/MailboxFixture.h"
#include "tests/support/TestHome.h"

#include <memory>

class StandInMailboxTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        mailbox_ = std::make_unique<ScopedEnv>("DOVANE_MAILBOX", mailbox_fixture::root().toUtf8());
        tmp_ = std::make_unique<ScopedTempDir>(testing_support::baseDir() + "/tmp");
    }
    void TearDown() override {
        EXPECT_EQ(tmp_->leftovers(), QStringList());
        tmp_.reset();
        mailbox_.reset();
    }

private:
    std::unique_ptr<ScopedEnv> mailbox_;
    std::unique_ptr<ScopedTempDir> tmp_;
};
