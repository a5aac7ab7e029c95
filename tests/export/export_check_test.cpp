/*
 * Tests how ExportCheck judges an export on disk: ok, partial, missing, unavailable or unknown.
 * The fixture builds export folders under the test's base directory, while a home double and a
 * volumes double stand in for the user's home and the mounted drives. Three checks are compared:
 * presence reports no counts, lightSync counts messages against the manifest or, failing that, the
 * recorded number, and light takes time limits as well. The manifest reader is also tested alone,
 * because the rows it accepts are what the count is measured against.
 */
#include "export/ExportCheck.h"
#include "mail/IndexCandidates.h"
#include "platform/HomeFolderDouble.h"
#include "platform/VolumesDouble.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <future>

using Kind = ExportState::Kind;
using testing_support::baseDir;
using testing_support::writeFile;
using namespace std::chrono_literals;

namespace {

const ExportState kOk = ExportState::of(Kind::ok);
const ExportState kMissing = ExportState::of(Kind::missing);
const ExportState kUnavailable = ExportState::of(Kind::unavailable);

// Gives one header line plus `rows` data lines, so 4 makes five lines but counts as 4. The path
// must be quoted, since rows without a quoted path are skipped by the reader.
QByteArray manifestOf(int rows) {
    QByteArray text = "path,bytes,sha256,message_id\n";
    for (int i = 0; i < rows; ++i)
        text += "\"A/Inbox/" + QByteArray::number(i) + ".eml\",10,abc,<" + QByteArray::number(i) +
                "@x>\n";
    return text;
}

class ExportCheckTest : public HomeTest {
protected:
    // An export folder with `messages` files (in two folders) and, when given, a manifest.
    QString exportFolder(const QString& name, int messages, std::optional<int> manifestRows,
                         const char* messageSuffix = ".eml") {
        const QString root = baseDir() + "/" + name + "/";
        QDir().mkpath(root);
        // Even numbers go to Sent and odd ones to Inbox: 3 messages put 0 and 2 in Sent and 1 in
        // Inbox. A check that looked into one folder only would come out short.
        for (int i = 0; i < messages; ++i)
            writeFile(root + (i % 2 ? "A/Inbox/" : "A/Sent/") + QString::number(i) + messageSuffix,
                      "x");
        if (manifestRows) writeFile(root + "MANIFEST.csv", manifestOf(*manifestRows));
        return root;
    }
    // Rooted at the same "/home" folder from which the cloud paths below are built, so creating a
    // provider's folder there is visible to the check.
    platform::HomeFolderDouble home_{baseDir() + "/home"};
    platform::VolumesDouble volumes_;
};

} // namespace

TEST_F(ExportCheckTest, LightCountsMessagesAgainstTheManifest) {
    // The recorded count of 9 is wrong on purpose: a readable manifest takes precedence, so 4
    // files against 4 rows is ok. Extra files do no harm, as 5 against 4 shows.
    EXPECT_EQ(ExportCheck::lightSync(exportFolder("same", 4, 4), 9), kOk);
    EXPECT_EQ(ExportCheck::lightSync(exportFolder("more", 5, 4), 9), kOk);
    EXPECT_EQ(ExportCheck::lightSync(exportFolder("fewer", 3, 4), 9),
              ExportState::partial(3, 4, false));
    // No manifest: incomplete whatever the count, measured against the recorded count.
    EXPECT_EQ(ExportCheck::lightSync(exportFolder("bare", 4, std::nullopt), 4),
              ExportState::partial(4, 4, true));
}

TEST_F(ExportCheckTest, CloudPlaceholdersCountWithoutDownloading) {
    const QString root = exportFolder("cloud", 3, std::nullopt, ".eml.icloud");
    // The dotted form counts as well, which brings the total to 4: three visible placeholders and
    // this hidden one.
    writeFile(root + "A/Inbox/.7.eml.icloud", "p");
    writeFile(root + ".MANIFEST.csv.icloud", "p");
    // The manifest itself is not on the disk: the recorded count stands in.
    EXPECT_EQ(ExportCheck::lightSync(root, 4), kOk);
    // The last argument is false because the manifest's placeholder proves that it exists; only
    // the count is short, 4 of 5.
    EXPECT_EQ(ExportCheck::lightSync(root, 5), ExportState::partial(4, 5, false));
    EXPECT_EQ(ExportCheck::presence(root), kOk);
}

TEST_F(ExportCheckTest, PackedExportsAndPresence) {
    // A zip is judged by whether it has content, not by its messages: zero bytes give 0 of 7,
    // while the two bytes "PK" are enough for ok. Presence accepts even the empty one.
    writeFile(baseDir() + "/empty.zip", "");
    writeFile(baseDir() + "/full.zip", "PK");
    EXPECT_EQ(ExportCheck::lightSync(baseDir() + "/empty.zip", 7),
              ExportState::partial(0, 7, false));
    EXPECT_EQ(ExportCheck::lightSync(baseDir() + "/full.zip", 7), kOk);
    EXPECT_EQ(ExportCheck::presence(baseDir() + "/empty.zip"), kOk);
    EXPECT_EQ(ExportCheck::presence(exportFolder("whole", 2, 2)), kOk);
    // Two messages are there, yet the state says 0 of 0: presence reports the lacking manifest
    // without counting anything.
    EXPECT_EQ(ExportCheck::presence(exportFolder("nomanifest", 2, std::nullopt)),
              ExportState::partial(0, 0, true));
    EXPECT_EQ(ExportCheck::presence(baseDir() + "/gone/"), kMissing);
    EXPECT_EQ(ExportCheck::lightSync(baseDir() + "/gone/", 3), kMissing);
}

TEST_F(ExportCheckTest, GoneExportsAreUnavailableOnlyWhenTheirVolumeIsAway) {
    struct Case {
        QString path;
        QString volume; // mounted before the second check
    };
    const QString cloud = baseDir() + "/home/Library/CloudStorage/";
    const QString iCloud = baseDir() + "/home/Library/Mobile Documents/com~apple~CloudDocs";
    const QList<Case> cases{
        {"/Volumes/Drive/Dovane-Export_x/", "/Volumes/Drive"},
        {"/media/ana/USB/Dovane-Export_x/", "/media/ana/USB"},
        {"/run/media/ana/USB/Dovane-Export_x/", "/run/media/ana/USB"},
        {"/mnt/share/Exports/Dovane-Export_x/", "/mnt/share"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(ExportCheck::presence(c.path), kUnavailable);
        EXPECT_EQ(ExportCheck::lightSync(c.path, 1), kUnavailable);
        // Only the volume appears, not the export on it, so the same path turns from unavailable
        // to missing. The user must be able to tell a drive that is unplugged from an export that
        // is gone.
        volumes_.mount(c.volume);
        EXPECT_EQ(ExportCheck::presence(c.path), kMissing);
    }
    EXPECT_EQ(ExportCheck::presence(cloud + "OneDrive-Firma/Dovane-Export_x/"), kUnavailable);
    // For cloud storage the provider's own folder plays the part of the mount point: once it
    // exists, an absent export is missing.
    QDir().mkpath(cloud + "OneDrive-Firma");
    EXPECT_EQ(ExportCheck::presence(cloud + "OneDrive-Firma/Dovane-Export_x/"), kMissing);
    EXPECT_EQ(ExportCheck::presence(iCloud + "/Dovane-Export_x/"), kUnavailable);
    QDir().mkpath(iCloud);
    EXPECT_EQ(ExportCheck::presence(iCloud + "/Dovane-Export_x/"), kMissing);
}

TEST_F(ExportCheckTest, ManifestRowsAreReadByTheirQuotedPath) {
    const QString root = baseDir() + "/m/";
    // Only the first and the "say" row survive. The path must open with a quote, be closed by a
    // quote followed by a comma, and have a size and a digest after it; the message id may be
    // absent. Doubled quotes in a path come back as single ones.
    writeFile(root + "MANIFEST.csv", "path,bytes,sha256,message_id\n"
                                     "\"a,b/1.eml\",5,h1,<x>\n"
                                     "\n"
                                     "no quote,5,h2,<y>\n"
                                     "\"say \"\"hi\"\".eml\",5,h3\n"
                                     "\"ends at quote\"\n"
                                     "\"junk after\"x,5,h4\n"
                                     "\"one field\",5\n");
    QList<std::pair<QString, QString>> rows;
    const auto collect = [&](const QString& path, const QString& sha) { rows.append({path, sha}); };
    ASSERT_TRUE(ExportCheck::manifest(root, collect));
    const QList<std::pair<QString, QString>> want{{"a,b/1.eml", "h1"}, {"say \"hi\".eml", "h3"}};
    EXPECT_EQ(rows, want);
    EXPECT_EQ(ExportCheck::manifestCount(root), 2);
    // A line that is not UTF-8, even after good rows: unreadable, and nothing is visited.
    writeFile(root + "MANIFEST.csv",
              "path,bytes,sha256,message_id\n\"ok.eml\",1,h,<y>\n\"\xff\",1,h,<z>\n");
    // Rows from the first reading would otherwise hide whether the failed one visited anything.
    rows.clear();
    EXPECT_FALSE(ExportCheck::manifest(root, collect));
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_FALSE(ExportCheck::manifestCount(root));
    // Larger than any manifest an export writes: refused without being read.
    QFile huge(root + "MANIFEST.csv");
    // One byte over the limit; resize extends the file without the test having to write that much
    // data.
    ASSERT_TRUE(huge.resize(MailIndex::kMaxManifestBytes + 1));
    EXPECT_FALSE(ExportCheck::manifestCount(root));
}

TEST_F(ExportCheckTest, HungVolumeEndsUnavailableWithoutHoldingOtherChecks) {
    const QString hung = "/mnt/stuck/Dovane-Export_x/";
    volumes_.hang("/mnt/stuck");
    const ExportCheck::Limits limits{100ms, 100ms, 60s};
    // Declared after the values the tasks capture by reference. A future from std::async waits in
    // its destructor, so the tasks end before those values go away, even if the test returns
    // early.
    std::vector<std::future<ExportState>> stuck;
    for (int i = 0; i < 4; ++i)
        stuck.push_back(
            std::async(std::launch::async, [&] { return ExportCheck::light(hung, 3, limits); }));
    // Every stuck count and probe holds a thread of its own; a healthy export still answers.
    EXPECT_EQ(ExportCheck::light(exportFolder("healthy", 2, 2), 2, limits), kOk);
    for (auto& f : stuck)
        EXPECT_EQ(f.get(), kUnavailable);
    // A lower bound, because one check can leave both a count and a probe blocked.
    EXPECT_GE(volumes_.waiting(), 4); // the given-up queries are still blocked
}

TEST_F(ExportCheckTest, CountThatOutlivesEveryWaitIsUnknownWhenTheLocationAnswers) {
    const QString root = exportFolder("slow", 2, 2);
    // The count's look at the folder stalls while its manifest still answers the probe.
    volumes_.hangExactly(root);
    const ExportCheck::Limits limits{50ms, 2s, 50ms};
    EXPECT_EQ(ExportCheck::light(root, 2, limits), ExportState::of(Kind::unknown));
    volumes_.release();
}

TEST_F(ExportCheckTest, AManifestThatIsNoRegularFileIsNeverWaitedOn) {
    const QString root = exportFolder("fifo", 2, std::nullopt);
    // Opening a FIFO for reading normally blocks until a writer comes, and none ever does here, so
    // a plain open would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + "MANIFEST.csv").constData(), 0600), 0);
    EXPECT_FALSE(ExportCheck::manifestCount(root).has_value());
    // Counted against the expected number, in time.
    EXPECT_EQ(ExportCheck::lightSync(root, 2), kOk);
}
