/*
 * Tests the record of a paused export, stored as JSON text under one State key. save() writes it
 * and load() gives it back only if the text is complete, its types are right and the folder it
 * names is still acceptable. Many tests go round save() and put texts straight into State, to show
 * what load() refuses. The fixture makes the staging and destination folders that load() looks for
 * on disk.
 */
#include "export/PausedExport.h"
#include "foundation/Paths.h"
#include "foundation/State.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <unistd.h>

#include <limits>

namespace {

// Has to be the key that PausedExport itself uses, since the tests read and write the stored text
// directly through State.
const QString kKey = QStringLiteral("pausedExport");

class PausedExportTest : public HomeTest {
protected:
    // The folder is really created, because load() refuses a record whose staging folder is gone.
    // With another name, such as "Documents", it exists and is refused for its name.
    QString makeStaging(const QString& name = QStringLiteral("Dovane-Export_2026-03-14_0930")) {
        Paths::ensure();
        const QString root = Paths::staging() + name;
        QDir().mkpath(root);
        return root;
    }
    // A staging folder that is a link to a folder elsewhere.
    QString linkedStaging() {
        Paths::ensure();
        // The target exists, so a refusal comes from the link itself and not from a link that
        // leads nowhere.
        const QString target = testing_support::baseDir() + "/target";
        QDir().mkpath(target);
        const QString link = Paths::staging() + "Dovane-Export_2026-03-14_0931";
        ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData());
        return link;
    }
    QString exportFolder() {
        const QString folder = testing_support::baseDir() + "/Dest/Dovane-Export_2026-03-14_0930/";
        // Created on disk so that a record whose staging folder is gone can still point to a
        // finished export in place.
        QDir().mkpath(folder);
        return folder;
    }
    // Gives the finish state as compact JSON, ready to be spliced into a stored text behind
    // `"finish":`.
    static QString finished(const QString& dest,
                            FinishState::Step step = FinishState::Step::renamed) {
        FinishState f;
        f.step = step;
        f.dest = dest;
        f.files = 3;
        return QString::fromUtf8(QJsonDocument(f.toJson()).toJson(QJsonDocument::Compact));
    }
    static PausedExport record(const QString& root) {
        PausedExport p;
        p.name = QStringLiteral("Dovane-Export_2026-03-14_0930");
        p.stagingRoot = root;
        p.byCat = true;
        p.year = 2019;
        p.destId = QStringLiteral("documents");
        p.destPath = QStringLiteral("/home/u/Documents");
        p.exportedFids = {QStringLiteral("12"), QStringLiteral("40")};
        p.n = 120;
        // The half second shows that the fraction survives the way through JSON.
        p.outlookLaunch = 1773480000.5;
        p.phase = QStringLiteral("running");
        p.yearTo = 2023;
        return p;
    }
};

TEST_F(PausedExportTest, SaveThenLoadGivesTheSameRecordAndLeavesOutAbsentMembers) {
    const PausedExport p = record(makeStaging());
    p.save();
    const QString stored = State::get(kKey);
    // An optional member without a value is left out of the text altogether; it is not written as
    // null.
    EXPECT_FALSE(stored.contains(QLatin1String("reason")));
    EXPECT_FALSE(stored.contains(QLatin1String("null")));
    EXPECT_TRUE(stored.contains(QLatin1String("\"phase\":\"running\"")));
    const auto loaded = PausedExport::load();
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, p);
}

TEST_F(PausedExportTest, StoredTextsThatGiveNoRecord) {
    const QString root = makeStaging();
    // %1 takes the staging root and %2 further members after the last one. What goes into %2 must
    // therefore start with its own comma, or be empty.
    const QString good = QStringLiteral(
        R"({"name":"N","stagingRoot":"%1","byCat":false,"year":0,"destId":"d","destPath":"/x",)"
        R"("zip":false,"exportedFids":[],"n":3,"errs":0,"partialDl":0,"scopeTotal":0,)"
        R"("outlookLaunch":0%2})");
    // The folders the rows need are made while the table is built, before the first load, so a row
    // is refused for the reason it names. The last two rows differ only in the finish step: with
    // staging gone, `renamed` loads and `chosen` does not, although the destination folder exists
    // in both.
    const struct {
        const char* what;
        QString text;
        bool loads;
    } cases[] = {
        {"complete, no optional members", good.arg(root, ""), true},
        {"empty", "", false},
        {"not JSON", "{oops", false},
        {"no name", QString(good.arg(root, "")).replace(R"("name":"N",)", ""), false},
        {"n as text", QString(good.arg(root, "")).replace(R"("n":3)", R"("n":"3")"), false},
        {"phase as number", good.arg(root, R"(,"phase":4)"), false},
        {"staging folder gone", good.arg(root + "-gone", ""), false},
        {"outside the staging folder", good.arg(testing_support::baseDir(), ""), false},
        {"parent reference", good.arg(Paths::staging() + "Dovane-Export_x/..", ""), false},
        {"not named as an export", good.arg(makeStaging("Documents"), ""), false},
        {"a linked staging folder", good.arg(linkedStaging(), ""), false},
        {"finish state of the wrong form", good.arg(root, R"(,"finish":{"step":"renamed"})"),
         false},
        {"staging gone, finished export in place",
         good.arg(root + "-gone", R"(,"finish":)" + finished(exportFolder())), true},
        {"staging gone before the rename",
         good.arg(root + "-gone",
                  R"(,"finish":)" + finished(exportFolder(), FinishState::Step::chosen)),
         false},
    };
    for (const auto& c : cases) {
        State::set(kKey, c.text);
        EXPECT_EQ(PausedExport::load().has_value(), c.loads) << c.what;
        // load() must not clear or rewrite what it refuses, so the text is compared after the
        // call.
        EXPECT_EQ(State::get(kKey), c.text) << c.what << ": a bad record stays stored";
    }
}

TEST_F(PausedExportTest, HowFarFinishingGotIsKeptWithTheRecord) {
    PausedExport p = record(makeStaging());
    FinishState f;
    f.step = FinishState::Step::recording;
    f.dest = exportFolder();
    f.ok = true;
    f.files = 120;
    // More than 32 bits can hold, so a narrower type on the way to JSON and back would change it.
    f.bytes = 5'000'000'000;
    f.invalid = 2;
    f.unaccounted = 1;
    f.historyAt = 4096;
    f.exportsAt = 77;
    p.finish = f;
    ASSERT_TRUE(p.save());
    EXPECT_EQ(PausedExport::load(), p);
    // At `recording` the rename is behind the export, at `chosen` it is still to come.
    EXPECT_TRUE(p.pastRename());
    p.finish->step = FinishState::Step::chosen;
    EXPECT_FALSE(p.pastRename());
}

// JSON has no number for NaN or infinity, so save() must report failure before it touches State.
// The good record is saved first so that there is a value to lose.
TEST_F(PausedExportTest, AnUnencodableRecordLeavesThePreviousValue) {
    const PausedExport good = record(makeStaging());
    ASSERT_TRUE(good.save());
    const QString stored = State::get(kKey);
    PausedExport bad = good;
    bad.outlookLaunch = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(bad.save());
    bad.outlookLaunch = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(bad.save());
    EXPECT_EQ(State::get(kKey), stored);
}

// A root under the older staging folder counts as inside too; the folder is made here because
// load() needs it to exist.
TEST_F(PausedExportTest, LegacyStagingFolderIsAccepted) {
    const QString root = Paths::legacyStaging() + "Dovane-Export_2020-01-01_0000";
    QDir().mkpath(root);
    record(root).save();
    EXPECT_TRUE(PausedExport::load().has_value());
}

// Without `yearTo` the start year is repeated as the end, so 2021 gives "2021:2021" and 0 gives
// "0:0".
TEST_F(PausedExportTest, RangeText) {
    const struct {
        int year;
        std::optional<int> yearTo;
        const char* range;
    } cases[] = {{2021, std::nullopt, "2021:2021"},
                 {0, std::nullopt, "0:0"},
                 {2019, 2023, "2019:2023"},
                 {0, 2023, "0:2023"}};
    for (const auto& c : cases) {
        PausedExport p;
        p.year = c.year;
        p.yearTo = c.yearTo;
        EXPECT_EQ(p.rangeText(), c.range);
    }
}

} // namespace
