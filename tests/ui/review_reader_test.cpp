// The review window's reader over real message files of an export folder: the hint, the
// opening note, the failures, and results of parses that the selection overtook.
#include "platform/OffMain.h"
#include "tests/support/EventWait.h"
#include "tests/support/TestHome.h"
#include "ui/freespace/ReviewReaderState.h"

#include <QDir>
#include <QFile>

namespace {

using Phase = ReviewReaderState::Phase;
using testing_support::baseDir;
using testing_support::runEventsFor;
using testing_support::waitUntil;
using testing_support::writeFile;

QByteArray message(const QByteArray& subject, const QByteArray& body) {
    return "From: ana@example.org\r\nSubject: " + subject + "\r\n\r\n" + body + "\r\n";
}

class ReviewReaderTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        root = baseDir() + "/Dovane-Export_2026-03-14_0815/";
        writeFile(root + "Work/Inbox/small.eml", message("Small", "short"));
        // Large enough that its parse takes longer than the small one's.
        writeFile(root + "Work/Inbox/large.eml", message("Large", QByteArray(8 << 20, 'x')));
        writeFile(root + "Work/Inbox/other.eml", message("Other", "words"));
        Cleanup::MultiPlan mp;
        for (const QString name : {"small", "large", "other", "unplanned", "missing"}) {
            Cleanup::Candidate c;
            c.meta.path = "Work/Inbox/" + name + ".eml";
            c.meta.outlookID = name;
            c.meta.account = "Work";
            c.meta.folder = "Inbox";
            mp.plan.eligible.append(c);
            if (name != QLatin1String("unplanned")) mp.rootOf.insert(name, root);
        }
        cleanup.reviewPlanned(mp, {}, {});
        ASSERT_EQ(cleanup.picked().listed.size(), 5);
    }

    void select(const std::optional<QString>& name) {
        reader.select(cleanup, name ? std::optional("Work/Inbox/" + *name + ".eml") : std::nullopt);
    }
    bool settled() {
        return waitUntil([&] { return reader.phase() != Phase::Loading; }) &&
               waitUntil([] { return platform::waitForWorkers(std::chrono::milliseconds(0)); });
    }
    QString shownSubject() const {
        return reader.phase() == Phase::Shown ? reader.sheet()->subject() : QString();
    }

    QString root;
    CleanupModel cleanup;
    ReviewReaderState reader;
};

TEST_F(ReviewReaderTest, TheSelectedMessageOrWhyNot) {
    EXPECT_EQ(reader.phase(), Phase::Hint);
    EXPECT_EQ(reader.note(), "Select a message to read it here. Nothing changes in Outlook until "
                             "you press Delete.");
    select("small");
    EXPECT_EQ(reader.phase(), Phase::Loading);
    EXPECT_EQ(reader.note(), "Opening the message…");
    ASSERT_TRUE(settled());
    EXPECT_EQ(reader.phase(), Phase::Shown);
    EXPECT_EQ(shownSubject(), "Small");
    EXPECT_EQ(reader.sheet()->viewed().root + reader.sheet()->viewed().path,
              root + "Work/Inbox/small.eml");
    EXPECT_EQ(reader.sheet()->viewed().folder, "Inbox");

    const struct {
        std::optional<QString> name;
        Phase phase;
    } cases[] = {
        {"unplanned", Phase::Failed}, // no export folder for its id
        {"missing", Phase::Failed},   // its file is gone
        {"nowhere", Phase::Failed},   // not listed
        {std::nullopt, Phase::Hint},
    };
    for (const auto& c : cases) {
        select(c.name);
        ASSERT_TRUE(settled());
        EXPECT_EQ(reader.phase(), c.phase) << c.name.value_or("none").toStdString();
    }
    EXPECT_EQ(reader.note(), "Select a message to read it here. Nothing changes in Outlook until "
                             "you press Delete.");
    select("missing");
    ASSERT_TRUE(settled());
    EXPECT_EQ(reader.note(), "This message could not be read.");
}

TEST_F(ReviewReaderTest, AParseTheSelectionOvertookIsDropped) {
    // The large message is still being parsed when the small one is shown.
    select("large");
    select("small");
    ASSERT_TRUE(waitUntil([&] { return reader.phase() == Phase::Shown; }));
    EXPECT_EQ(shownSubject(), "Small");
    ASSERT_TRUE(settled());
    runEventsFor(50);
    EXPECT_EQ(shownSubject(), "Small");

    // Clicking through several rows shows only the last.
    for (const QString name : {"large", "other", "small", "large", "other"})
        select(name);
    ASSERT_TRUE(settled());
    runEventsFor(50);
    EXPECT_EQ(shownSubject(), "Other");

    // A selection cleared while its message was parsed leaves the hint.
    select("large");
    select(std::nullopt);
    ASSERT_TRUE(settled());
    runEventsFor(50);
    EXPECT_EQ(reader.phase(), Phase::Hint);
}

} // namespace
