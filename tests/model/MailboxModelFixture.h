#pragma once
#include "tests/model/StatusFixture.h"
#include "tests/standin/MailboxFixture.h"

// A model test whose engine is the real stand-in over a small Maildir under the test's base
// folder; no faults unless the test asks for them.
class MailboxModelTest : public StatusTest {
protected:
    void SetUp() override {
        StatusTest::SetUp();
        qputenv("DOVANE_MAILBOX", mailbox_fixture::root().toUtf8());
        qunsetenv("DOVANE_FAULTS");
    }
    void TearDown() override {
        qunsetenv("DOVANE_FAULTS");
        StatusTest::TearDown();
    }

    // A model after a finished scan of the whole mailbox.
    void scan(Model& model) {
        model.scan()->startScan();
        ASSERT_TRUE(waitFor([&] { return model.step() == Step::ready; }));
    }

    // The id of the plan's folder named `name`.
    static QString idOf(const Model& model, const QString& name) {
        for (const LNode& n : model.labeling()->plan().nodes)
            if (n.name == name) return n.id;
        return {};
    }

    inline static const QDateTime& kSpring = mailbox_fixture::kSpring;
};
