/*
 * Builds small export folders on disk, damages them and compares what ExportCheck reports with
 * exact states, skip counts and cancel flags. exportOf returns a root that ends in a slash, so
 * tests append relative paths directly, and check runs the deep comparison while progress_
 * collects the reported fractions. The platform doubles take effect by being constructed, which is
 * why the fixture holds them although no call receives them. The last two tests cover the
 * yes-or-no recheck and the error count that is read from the log.
 */
#include "export/ExportCheck.h"
#include "export/Exporter.h"
#include "foundation/Paths.h"
#include "platform/HomeFolderDouble.h"
#include "platform/VolumeFactsDouble.h"
#include "platform/VolumesDouble.h"
#include "tests/export/ExportFolder.h"
#include "tests/support/TestHome.h"

#include <QDir>

using Kind = ExportState::Kind;
using testing_support::baseDir;
using testing_support::writeFile;

namespace {

using export_folder::hashOf;
using export_folder::message;

class DeepCheckTest : public HomeTest {
protected:
    // An export folder of `n` messages with a manifest that lists them all.
    QString exportOf(int n, const QByteArray& extraRows = {}) {
        return export_folder::write(baseDir() + "/Dovane-Export_x/", n, extraRows);
    }
    // Clears progress_ first, so the list describes the latest call alone. The cancel callback
    // here answers no, so a test of cancelling has to call deep itself.
    ExportCheck::Deep check(const QString& root, int expected = 0) {
        progress_.clear();
        return ExportCheck::deep(
            root, expected, [&](double f) { progress_.append(f); }, [] { return false; });
    }

    platform::HomeFolderDouble home_{baseDir() + "/home"};
    platform::VolumesDouble volumes_;
    platform::VolumeFactsDouble facts_;
    QList<double> progress_;
};

} // namespace

TEST_F(DeepCheckTest, WholeAndChangedExports) {
    const QString root = exportOf(50);
    EXPECT_EQ(check(root), (ExportCheck::Deep{ExportState::of(Kind::ok), 0, false}));
    // Progress comes once per 20 files and once at the end: 0/50, 20/50, 40/50, then 1.0.
    EXPECT_EQ(progress_, (QList<double>{0.0, 0.4, 0.8, 1.0}));
    writeFile(root + "A/Inbox/17.eml", "changed");
    EXPECT_EQ(check(root).state, ExportState::partial(49, 50, false));
    QFile::remove(root + "A/Inbox/18.eml");
    // The damage adds up: 17.eml still differs and 18.eml is now gone, so 48 of 50 are left.
    EXPECT_EQ(check(root).state, ExportState::partial(48, 50, false));
}

TEST_F(DeepCheckTest, OnlineOnlyFilesAreSkippedNotRead) {
    const QString root = exportOf(3);
    QFile::rename(root + "A/Inbox/0.eml", root + "A/Inbox/.0.eml.icloud");
    facts_.markDataless(root + "A/Inbox/1.eml");
    writeFile(root + "A/Inbox/1.eml", "not what the manifest says"); // never read
    // The placeholder name and the dataless mark each count as one skip, and skips alone leave the
    // state at ok.
    EXPECT_EQ(check(root), (ExportCheck::Deep{ExportState::of(Kind::ok), 2, false}));
}

TEST_F(DeepCheckTest, ManifestPathsOutsideTheExportCountAsMissing) {
    writeFile(baseDir() + "/secret.eml", message(0));
    const QByteArray h = hashOf(message(0));
    // Three rows follow the real one: a parent path, an absolute path and an empty path. The first
    // two carry the true hash of a file that exists, so following them would find matching
    // content. All three count as missing, which gives 1 of 4.
    const QString root = exportOf(1, "\"../secret.eml\",1," + h + ",<>\n\"" + baseDir().toUtf8() +
                                         "/secret.eml\",1," + h + ",<>\n\"\",1," + h + ",<>\n");
    EXPECT_EQ(check(root).state, ExportState::partial(1, 4, false));
}

TEST_F(DeepCheckTest, HeaderOnlyManifestAndNoManifest) {
    const QString root = exportOf(0);
    EXPECT_EQ(check(root).state, ExportState::of(Kind::ok));
    EXPECT_EQ(progress_, QList<double>{1.0});
    QFile::remove(root + "MANIFEST.csv");
    writeFile(root + "A/1.eml", "m");
    // Without a manifest the message files found are counted against the expected number, and the
    // last argument of the state becomes true.
    EXPECT_EQ(check(root, 9).state, ExportState::partial(1, 9, true));
}

TEST_F(DeepCheckTest, AManifestWithNoReadableRowVerifiesNothing) {
    const QString root = exportOf(2);
    writeFile(root + "MANIFEST.csv", "path,size,sha256,message_id\nnot a row\n\"unclosed,1\n");
    // With no expected number the total falls back to the 2 files found; the next call passes 5,
    // which then becomes the total.
    EXPECT_EQ(check(root).state, ExportState::partial(2, 2, true));
    EXPECT_EQ(check(root, 5).state, ExportState::partial(2, 5, true));
    QDir(root + "A").removeRecursively();
    EXPECT_EQ(check(root, 3).state, ExportState::partial(0, 3, true));
}

TEST_F(DeepCheckTest, CancelBeforeTheFirstFile) {
    const QString root = exportOf(5);
    int asked = 0;
    // The first question already raises asked to 1 and gets yes, so the run ends before even the
    // 0.0 report.
    const auto got = ExportCheck::deep(
        root, 5, [&](double f) { progress_.append(f); }, [&] { return ++asked > 0; });
    EXPECT_EQ(got, (ExportCheck::Deep{ExportState::of(Kind::unknown), 0, true}));
    EXPECT_TRUE(progress_.isEmpty());
}

TEST_F(DeepCheckTest, PackedExportsAndGoneOnes) {
    writeFile(baseDir() + "/bad.zip", "not a zip at all");
    EXPECT_EQ(check(baseDir() + "/bad.zip", 4).state, ExportState::partial(0, 4, false));
    const QString folder = exportOf(2);
    if (QFileInfo::exists("/usr/bin/zip") && QFileInfo::exists("/usr/bin/unzip")) {
        ASSERT_EQ(Exporter::run("/usr/bin/zip", {"-r", "-q", baseDir() + "/good.zip", folder}), 0);
        EXPECT_EQ(check(baseDir() + "/good.zip").state, ExportState::of(Kind::ok));
    }
    EXPECT_EQ(check(baseDir() + "/gone/").state, ExportState::of(Kind::missing));
    EXPECT_EQ(check("/Volumes/Away/Dovane-Export_x/").state, ExportState::of(Kind::unavailable));
    // check clears the list on each call, so this speaks for the unavailable volume just above,
    // not for the zip runs.
    EXPECT_TRUE(progress_.isEmpty());
}

TEST_F(DeepCheckTest, RecheckClean) {
    const QString root = exportOf(3);
    EXPECT_TRUE(ExportCheck::recheckClean(root, 0));
    EXPECT_FALSE(ExportCheck::recheckClean(root, 3));
    // With no error count passed in, the answer depends on the log, which has no line for this
    // folder yet.
    EXPECT_FALSE(ExportCheck::recheckClean(root, std::nullopt)) << "no log line";
    writeFile(Paths::log(), "2026-01-01 export: Dovane-Export_x gata · 0 erori\n");
    EXPECT_TRUE(ExportCheck::recheckClean(root, std::nullopt));
    writeFile(root + "A/Inbox/9.eml", "damaged");
    EXPECT_FALSE(ExportCheck::recheckClean(root, 0));
    const QString empty = baseDir() + "/Dovane-Export_empty/";
    QDir().mkpath(empty);
    EXPECT_FALSE(ExportCheck::recheckClean(empty, 0));
}

TEST_F(DeepCheckTest, EngineErrorsFromTheLastMatchingLogLine) {
    writeFile(Paths::log(), "export: Dovane-Export_a · 4 erori\n"
                            "export: Dovane-Export_a · 2 erori\r\n"
                            "export: Dovane-Export_b · 7 erori\n"
                            "scan: Dovane-Export_a · 9 erori\n"
                            "export: Dovane-Export_a fără număr\n");
    // The later line wins over the 4, its carriage return does no harm, and the scan line and the
    // line without a number are passed over.
    EXPECT_EQ(ExportCheck::legacyEngineErrors(baseDir() + "/Dovane-Export_a/"), 2);
    EXPECT_EQ(ExportCheck::legacyEngineErrors(baseDir() + "/Dovane-Export_b"), 7);
    EXPECT_EQ(ExportCheck::legacyEngineErrors(baseDir() + "/Dovane-Export_c"), std::nullopt);
    EXPECT_EQ(ExportCheck::legacyEngineErrors("/"), std::nullopt);
}
