/*
 * Checks which export destinations are offered and how a path is classified as documents, iCloud,
 * cloud library, network share, external disk or custom. Each test lays out folders under the fake
 * home and volume folder, lists mounts and their facts in the doubles, then calls Destinations.
 * Classification can also write a volume's kind to the settings store, and that record answers
 * once the volume is no longer mounted. Constructing another double replaces the earlier one,
 * which is how a volume is unmounted here.
 */
#include "export/Destinations.h"
#include "foundation/State.h"
#include "platform/HomeFolderDouble.h"
#include "platform/MountedVolumesDouble.h"
#include "platform/VolumesDouble.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>

using testing_support::baseDir;

namespace {

// A fake home with a fake volume folder ("media/ana"), a mount table the test fills, and the
// real settings store of the test's base folder.
class DestinationsTest : public HomeTest {
protected:
    // ASSERT_TRUE leaves this helper alone when it fails; the calling test is marked failed but
    // runs on.
    void mkdir(const QString& path) { ASSERT_TRUE(QDir().mkpath(path)) << path.toStdString(); }
    QString home() const { return baseDir() + "/home"; }
    QString media() const { return baseDir() + "/media/ana"; }
    // The path is worked out from the fake home. The folder does not exist until a test makes it,
    // and detect does not offer iCloud Drive before that.
    QString iCloud() const { return Destinations::iCloudRoot(); }

    // A volume folder that the mount table lists as its own mount.
    void mountVolume(const QString& name, std::optional<platform::MountFacts> facts) {
        // The folder is made and listed as a mount in every case; without facts the volume is
        // mounted but its properties cannot be read.
        mkdir(media() + "/" + name);
        volumes_.mount(media() + "/" + name);
        if (facts) mounted_.setFacts(media() + "/" + name, *facts);
    }

    platform::HomeFolderDouble home_{baseDir() + "/home"};
    platform::VolumesDouble volumes_;
    platform::MountedVolumesDouble mounted_{{baseDir() + "/media/ana"}};
};

// The first flag marks the system disk, the second a local disk. A share is therefore false in
// both, and a volume with the first flag set is not offered as a destination.
const platform::MountFacts kLocalDisk{false, true};
const platform::MountFacts kShare{false, false};
const platform::MountFacts kSystemDisk{true, true};

// Keeps the order of the list, so comparing ids also checks the sorting.
QStringList idsOf(const QList<Dest>& dests) {
    QStringList ids;
    for (const Dest& d : dests)
        ids.append(d.id);
    return ids;
}

} // namespace

TEST_F(DestinationsTest, DocumentsAloneWhenNothingElseIsThere) {
    // The test makes no Documents folder, yet the entry is offered; its path may still have to be
    // created.
    const QList<Dest> dests = Destinations::detect();
    ASSERT_EQ(dests.size(), 1);
    const Dest documents{"documents",
                         DestKind::documents,
                         "dest.documents",
                         "dest.documents.sub",
                         home() + "/Documents/Dovane Exports",
                         "folder"};
    EXPECT_EQ(dests[0], documents);
    EXPECT_FALSE(dests[0].zipDefault());
}

TEST_F(DestinationsTest, DetectsICloudCloudLibrariesAndVolumesInOrder) {
    mkdir(iCloud());
    const QString cloud = home() + "/Library/CloudStorage";
    // The libraries are made out of alphabetical order on purpose of the comparison below, which
    // expects OneDrive before SharePoint. Dropbox has no entry in the result.
    mkdir(cloud + "/SharePoint-Firm");
    mkdir(cloud + "/OneDrive-Firm Ltd");
    mkdir(cloud + "/Dropbox");
    mountVolume("USB", kLocalDisk);
    mountVolume("NAS", kShare);
    mountVolume(".hidden", kLocalDisk);
    // This volume and the next have the facts of an ordinary local disk, so it is their names that
    // keep them out, while "System" is dropped because of its facts.
    mountVolume("Recovery", kLocalDisk);
    mountVolume("Macintosh HD", kLocalDisk);
    mountVolume("System", kSystemDisk);
    mountVolume("Odd", std::nullopt); // facts unreadable: a local disk, never a share

    const QList<Dest> dests = Destinations::detect();
    // Fixed places come first, then cloud libraries, then volumes, each group sorted by name: NAS,
    // Odd, USB, although USB was mounted first.
    EXPECT_EQ(idsOf(dests),
              (QStringList{"documents", "icloud", "cloud:OneDrive-Firm Ltd",
                           "cloud:SharePoint-Firm", "vol:NAS", "vol:Odd", "vol:USB"}));
    ASSERT_EQ(dests.size(), 7);
    EXPECT_EQ(dests[1], (Dest{"icloud", DestKind::icloud, "iCloud Drive", "dest.icloud.sub",
                              iCloud() + "/Dovane Exports", "icloud"}));
    // The hyphen after the provider becomes a spaced dash in the shown name, while the id and the
    // path keep the folder's real name.
    EXPECT_EQ(dests[2],
              (Dest{"cloud:OneDrive-Firm Ltd", DestKind::cloud, "OneDrive – Firm Ltd",
                    "dest.cloud.sub", cloud + "/OneDrive-Firm Ltd/Dovane Exports", "building.2"}));
    EXPECT_EQ(dests[4], (Dest{"vol:NAS", DestKind::network, "NAS", "dest.network.sub",
                              media() + "/NAS/Dovane Exports", "server.rack"}));
    EXPECT_EQ(dests[5].kind, DestKind::external);
    EXPECT_EQ(dests[6], (Dest{"vol:USB", DestKind::external, "USB", "dest.external.sub",
                              media() + "/USB/Dovane Exports", "externaldrive"}));
    // The zip default follows the kind.
    EXPECT_TRUE(dests[2].zipDefault());
    EXPECT_TRUE(dests[4].zipDefault());
    EXPECT_FALSE(dests[1].zipDefault());
    EXPECT_FALSE(dests[6].zipDefault());
}

TEST_F(DestinationsTest, KindOfPaths) {
    mkdir(iCloud());
    mkdir(home() + "/Documents");
    struct Case {
        QString path;
        DestKind kind;
    };
    // The CloudStorage folder itself is not a cloud place; a library name has to follow it. The
    // same holds for the volume folder, where the first name below it identifies the volume.
    const Case cases[] = {
        {iCloud(), DestKind::icloud},
        {iCloud() + "/a/b", DestKind::icloud},
        {home() + "/Library/CloudStorage/OneDrive-X/y", DestKind::cloud},
        {home() + "/Library/CloudStorage", DestKind::documents},
        {home() + "/Documents/Dovane Exports", DestKind::documents},
        {media() + "/", DestKind::documents},                 // no volume name: an ordinary folder
        {media() + "/Gone/Dovane Exports", DestKind::custom}, // never seen mounted
    };
    // Passing false keeps the lookup from recording anything, so no row can influence a later one.
    for (const Case& c : cases)
        EXPECT_EQ(Destinations::kind(c.path, false), c.kind) << c.path.toStdString();
}

TEST_F(DestinationsTest, RecordingRemembersAnUnmountedVolumesKind) {
    mountVolume("NAS", kShare);
    mountVolume("USB", kLocalDisk);
    EXPECT_EQ(Destinations::kind(media() + "/NAS/x", false), DestKind::network);
    EXPECT_EQ(State::get("destKind.vol:NAS"), "");
    // Leaving the second argument out records the kind just as true does, unlike the call with
    // false above, after which the key was still empty.
    EXPECT_EQ(Destinations::kind(media() + "/NAS/x"), DestKind::network);
    EXPECT_EQ(Destinations::kind(media() + "/USB/x", true), DestKind::external);
    EXPECT_EQ(State::get("destKind.vol:NAS"), "network");
    EXPECT_EQ(State::get("destKind.vol:USB"), "external");

    // Unmounted: the mount point folder may stay behind, the remembered kind still holds.
    platform::VolumesDouble unmounted; // replaces the table that listed both
    // The facts in mounted_ are still there, but the volume is no longer listed, so the answer
    // comes from the recorded "network".
    EXPECT_EQ(Destinations::kind(media() + "/NAS/x"), DestKind::network);
    QDir(media() + "/USB").removeRecursively();
    EXPECT_EQ(Destinations::kind(media() + "/USB/x"), DestKind::external);
    State::set("destKind.vol:USB", "floppy");
    // A recorded word that names no known kind is treated like no record at all.
    EXPECT_EQ(Destinations::kind(media() + "/USB/x"), DestKind::custom);
}

TEST_F(DestinationsTest, AVolumeFolderOnTheSystemDiskIsAnOrdinaryPlace) {
    mountVolume("Plain", kSystemDisk);
    EXPECT_EQ(Destinations::kind(media() + "/Plain/x"), DestKind::documents);
    EXPECT_EQ(State::get("destKind.vol:Plain"), ""); // nothing recorded
    mkdir(iCloud());
    ASSERT_TRUE(QFile::link(iCloud(), media() + "/Plain/synced"));
    // Links are resolved before the kind is decided, even though the last part of the path does
    // not exist, so the iCloud target wins over the ordinary folder.
    EXPECT_EQ(Destinations::kind(media() + "/Plain/synced/x"), DestKind::icloud);
}

TEST_F(DestinationsTest, UnreadableVolumeFactsRecordAnExternalDisk) {
    mountVolume("Odd", std::nullopt);
    EXPECT_EQ(Destinations::kind(media() + "/Odd"), DestKind::external);
    // The fallback to an external disk is recorded like a kind that was really read, so it also
    // holds after unmounting.
    EXPECT_EQ(State::get("destKind.vol:Odd"), "external");
}

TEST_F(DestinationsTest, FoldersLinkedIntoICloudSync) {
    mkdir(iCloud() + "/Documents");
    mkdir(home() + "/Desktop");
    // Documents kept in iCloud: the home's Documents is a link into iCloud Drive.
    ASSERT_TRUE(QFile::link(iCloud() + "/Documents", home() + "/Documents"));
    EXPECT_TRUE(Destinations::syncsToICloud(home() + "/Documents/Custom/not yet made"));
    EXPECT_TRUE(Destinations::syncsToICloud(iCloud() + "/missing/deeper"));
    EXPECT_FALSE(Destinations::syncsToICloud(home() + "/Desktop/x"));
    EXPECT_FALSE(Destinations::syncsToICloud("/"));
    // iCloud is tested ahead of the home's own folders, otherwise this path would count as
    // documents.
    EXPECT_EQ(Destinations::kind(home() + "/Documents/Custom"), DestKind::icloud);
}

TEST_F(DestinationsTest, PlaceNames) {
    // No volume or folder is made in this test: the name is taken from the text of the path, as
    // the first part below the volume folder.
    EXPECT_EQ(Destinations::placeName(media() + "/USB KEY/Dovane-Export_x"), "USB KEY");
    EXPECT_EQ(Destinations::placeName(home() + "/Library/CloudStorage/OneDrive-Firm/a"),
              "OneDrive – Firm");
    EXPECT_EQ(Destinations::placeName(home() + "/Documents/x"), "");
    EXPECT_EQ(Destinations::placeName(media()), "");
}
