/*
 * Checks the search for leftover export copies: the minimum age taken from the environment, the
 * folders it reports, and what it leaves in the log and the attention list. Copies are made with
 * folder times set back, and a paused export is given to the model before the search so that its
 * folder is spared. The answer arrives later on the main thread, so the scan helper waits for the
 * attention list to be rebuilt before a test looks at the results.
 */
#include "foundation/Paths.h"
#include "model/Model.h"
#include "tests/support/EventWait.h"
#include "tests/support/TestHome.h"

#include <QCoreApplication>
#include <QDir>

#include <chrono>
#include <filesystem>

namespace {

class OrphanScanTest : public HomeTest {
protected:
    // The variable belongs to the whole process and would change the age limit for later tests.
    void TearDown() override { qunsetenv("DOVANE_ORPHAN_AGE"); }

    // The time is set after the file is written, because creating "acc" inside the folder would
    // bring the folder's own time back to now.
    static void entry(const QString& path, qint64 ageSecs, const QByteArray& content) {
        testing_support::writeFile(path + "/acc/1.eml", content);
        const auto when = std::chrono::system_clock::now() - std::chrono::seconds(ageSecs);
        std::filesystem::last_write_time(path.toStdString(),
                                         std::chrono::file_clock::from_sys(when));
    }
    static QString log() { return QString::fromUtf8(testing_support::readFile(Paths::appLog())); }

    // Runs the search and waits for its answer on the main thread (the attention rebuild).
    static void scan(Model& model) {
        bool rebuilt = false;
        QObject::connect(model.health(), &HealthFlow::attentionChanged, [&] { rebuilt = true; });
        model.health()->setAttention({{"marker", "", std::nullopt, {}, {}}});
        // Setting the marker has itself sent the signal, so the flag is cleared again; otherwise
        // the wait below would end before the search had answered.
        rebuilt = false;
        model.exports()->scanOrphans();
        ASSERT_TRUE(testing_support::waitUntil([&] { return rebuilt; }, 20000));
    }
};

TEST_F(OrphanScanTest, MinimumAgeFromTheEnvironment) {
    const struct {
        const char* value;
        // In seconds. A missing, empty or unreadable value gives one day, 86400, while "0" is a
        // valid age and fractions are kept.
        double age;
    } cases[] = {{nullptr, 86400}, {"0", 0}, {"3600.5", 3600.5}, {"soon", 86400}, {"", 86400}};
    for (const auto& c : cases) {
        if (c.value)
            qputenv("DOVANE_ORPHAN_AGE", c.value);
        else
            qunsetenv("DOVANE_ORPHAN_AGE");
        EXPECT_EQ(KnownExports::orphanMinAge(), c.age) << (c.value ? c.value : "absent");
    }
}

// The young copy is 23 hours old, one short of the limit, and the paused one is old enough but in
// use. That leaves 4 and 6 bytes, the 10 in the log line.
TEST_F(OrphanScanTest, FindsOldCopiesInBothFoldersButNotThePausedOne) {
    Paths::ensure();
    entry(Paths::staging() + "Dovane-Export_old", 2 * 86400, "1234");
    entry(Paths::staging() + "Dovane-Export_young", 23 * 3600, "1");
    entry(Paths::staging() + "Dovane-Export_paused", 3 * 86400, "1");
    entry(Paths::legacyStaging() + "Dovane-Export_legacy", 5 * 86400, "123456");
    Model model;
    PausedExport paused;
    // Ends with a slash, unlike the paths the search reports, and must still match its folder.
    paused.stagingRoot = Paths::staging() + "Dovane-Export_paused/";
    model.exportRun()->setPaused(paused);

    scan(model);
    QStringList paths;
    for (const auto& o : model.exports()->orphans())
        paths << o.path;
    EXPECT_EQ(paths, QStringList({Paths::staging() + "Dovane-Export_old",
                                  Paths::legacyStaging() + "Dovane-Export_legacy"}));
    EXPECT_TRUE(log().contains("copii temporare de export fără pointer: 2 · 10 octeți"));
    ASSERT_EQ(model.health()->attention().size(), 2);
    EXPECT_EQ(model.health()->attention()[1].id, "orphans");
}

TEST_F(OrphanScanTest, NoneFoundWritesNoLineButRebuildsTheList) {
    Paths::ensure();
    entry(Paths::staging() + "Dovane-Export_young", 60, "1");
    Model model;
    // The helper's return already proves the rebuild, since it waits for that signal.
    scan(model);
    EXPECT_TRUE(model.exports()->orphans().isEmpty());
    EXPECT_FALSE(log().contains("fără pointer"));
}

} // namespace
