/*
 * Checks which leftover exports are found in the staging folder, in what order and with what
 * sizes, and how the .eml files of a tree are listed. The fixture builds entries whose
 * modification time is set back from a fake clock; Exporter::orphans then gets the paused copy to
 * spare, a minimum age in seconds and the folder to search. Symbolic links are planted in the
 * trees to show that neither listing goes through them.
 */
#include "export/Exporter.h"
#include "foundation/Paths.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <filesystem>

namespace {

class OrphansTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        Paths::ensure();
        QDir().mkpath(Paths::legacyStaging());
    }
    // A staging entry whose files were last changed `ageSecs` before the fake now.
    QString entry(const QString& root, const QString& name, qint64 ageSecs,
                  const QByteArray& content = "12345") {
        const QString path = root + name;
        const QDateTime when = clock_.now().addSecs(-ageSecs);
        if (name.endsWith(QLatin1String(".zip"))) {
            testing_support::writeFile(path, content);
        } else {
            // A folder entry gets two files at different depths, so its size is twice that of
            // `content`, and a listing has to descend to find both.
            testing_support::writeFile(path + "/acc/f/1.eml", content);
            testing_support::writeFile(path + "/acc/2.eml", content);
        }
        // The time is set last, because creating the content changes the entry's own modification
        // time. Only the entry itself is set back: files inside a folder stay fresh, and the
        // folder still counts as old.
        const auto since = std::chrono::milliseconds(when.toMSecsSinceEpoch());
        std::filesystem::last_write_time(
            path.toStdString(), std::chrono::file_clock::from_sys(
                                    std::chrono::sys_time<std::chrono::milliseconds>(since)));
        return path;
    }
    // The ages are measured against this clock. The check at exactly 23 * 3600 seconds needs a now
    // that does not move on between stamping an entry and listing it.
    FakeClock clock_{QDateTime::currentDateTime()};
};

TEST_F(OrphansTest, AgeNamePausedCopyAndOrder) {
    const QString s = Paths::staging();
    // Made before "_a" on purpose: the expected lists are in name order, not in order of creation.
    entry(s, "Dovane-Export_b", 25 * 3600);
    entry(s, "Dovane-Export_a", 25 * 3600);
    entry(s, "Dovane-Export_young", 23 * 3600);
    entry(s, "Other_old", 48 * 3600);
    // The folder, its .zip and its .quarantine.noindex belong to one export. Naming the folder as
    // the paused copy must spare the three together.
    entry(s, "Dovane-Export_p", 48 * 3600);
    entry(s, "Dovane-Export_p.zip", 48 * 3600);
    entry(s, "Dovane-Export_p.quarantine.noindex", 48 * 3600);

    const auto names = [](const QList<Exporter::Orphan>& list) {
        QStringList out;
        for (const auto& o : list)
            out << QFileInfo(o.path).fileName();
        return out;
    };
    const QStringList oldOnes = {"Dovane-Export_a", "Dovane-Export_b"};
    // The paused path is given once with and once without its final slash, and both must match the
    // same entry.
    EXPECT_EQ(names(Exporter::orphans(s + "Dovane-Export_p/", 86400, s)), oldOnes);
    EXPECT_EQ(names(Exporter::orphans(s + "Dovane-Export_p", 86400, s)), oldOnes);
    // A minimum age of 0 lets the young entry in but does not lift the protection of the paused
    // copy.
    EXPECT_EQ(names(Exporter::orphans(s + "Dovane-Export_p", 0, s)),
              QStringList({"Dovane-Export_a", "Dovane-Export_b", "Dovane-Export_young"}));
    EXPECT_EQ(names(Exporter::orphans(std::nullopt, 86400, s)),
              QStringList({"Dovane-Export_a", "Dovane-Export_b", "Dovane-Export_p",
                           "Dovane-Export_p.quarantine.noindex", "Dovane-Export_p.zip"}));
    // An entry exactly the minimum age old is listed; one second more asked of it, not.
    EXPECT_EQ(names(Exporter::orphans(s + "Dovane-Export_p", 23 * 3600, s)),
              QStringList({"Dovane-Export_a", "Dovane-Export_b", "Dovane-Export_young"}));
    EXPECT_EQ(names(Exporter::orphans(s + "Dovane-Export_p", 23 * 3600 + 1, s)), oldOnes);
    // A folder that does not exist gives an empty list, even with the age limit at 0.
    EXPECT_TRUE(Exporter::orphans(std::nullopt, 0, s + "missing/").isEmpty());
}

TEST_F(OrphansTest, SizesSumRegularFilesAndNeverFollowLinks) {
    const QString s = Paths::staging();
    const QString folder = entry(s, "Dovane-Export_a", 48 * 3600, "123456789");
    entry(s, "Dovane-Export_z.zip", 48 * 3600, "1234");
    // Links inside a copy, to a big file and a folder elsewhere, count nothing.
    testing_support::writeFile(testing_support::baseDir() + "/big/file", QByteArray(5000, 'x'));
    QFile::link(testing_support::baseDir() + "/big", folder + "/acc/linked-folder");
    QFile::link(testing_support::baseDir() + "/big/file", folder + "/acc/linked.eml");
    const auto found = Exporter::orphans(std::nullopt, 0, s);
    ASSERT_EQ(found.size(), 2);
    // Two files of 9 bytes make 18. Following the links would add at least the 5000 bytes of the
    // big file.
    EXPECT_EQ(found[0].bytes, 18);
    EXPECT_EQ(found[1].bytes, 4);
}

TEST_F(OrphansTest, ListEmlIsSortedRelativeAndSkipsLinks) {
    const QString root = entry(Paths::staging(), "Dovane-Export_a", 0);
    testing_support::writeFile(root + "/acc/notes.txt", "x");
    testing_support::writeFile(testing_support::baseDir() + "/elsewhere/3.eml", "x");
    QFile::link(testing_support::baseDir() + "/elsewhere", root + "/linked");
    // Paths are relative to the root and sorted as text, so "acc/2.eml" comes before
    // "acc/f/1.eml". The .txt file and the mail behind the linked folder are left out.
    EXPECT_EQ(Exporter::listEml(root), QStringList({"acc/2.eml", "acc/f/1.eml"}));
    EXPECT_TRUE(Exporter::listEml(root + "/missing").isEmpty());
}

} // namespace
