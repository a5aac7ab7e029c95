/*
 * Finds the places where exports can be saved and tells what kind of place a given path is.
 * detect() builds its list from the home folder, the cloud library listing and the mounted
 * volumes; each entry's path ends in the exports subfolder, which need not exist yet. kind() asks
 * in a fixed order: iCloud Drive, cloud libraries, volumes, then a local folder. The settings hold
 * the one piece of state kept between calls, a volume's kind, which kind() writes while it can
 * still be determined and reads back once the volume is unmounted.
 */
#include "export/Destinations.h"

#include "foundation/State.h"
#include "platform/HomeFolder.h"
#include "platform/MountedVolumes.h"
#include "platform/Volumes.h"

#include <QDir>
#include <QFileInfo>

namespace Destinations {
namespace {

const QString volumeKindKey = QStringLiteral("destKind.vol:");

// A library folder name as shown: "OneDrive-Firm" reads "OneDrive – Firm".
QString libraryTitle(const QString& name) {
    return QString(name).replace(u'-', QStringLiteral(" – "));
}

// The names in `folder`, sorted; empty when it cannot be listed.
QStringList sortedEntries(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The kind chosen here also decides the default format: for "/Volumes/Disk" with `local` false the
// result is "vol:Disk" of kind network, for which zipDefault() is true, while an external disk
// gets a plain folder.
Dest volumeDest(const QString& root, bool local) {
    const QString name = QFileInfo(root).fileName();
    return {QStringLiteral("vol:") + name,
            local ? DestKind::external : DestKind::network,
            name,
            local ? QStringLiteral("dest.external.sub") : QStringLiteral("dest.network.sub"),
            root + u'/' + exportsFolder,
            local ? QStringLiteral("externaldrive") : QStringLiteral("server.rack")};
}

void detectVolumes(QList<Dest>& out) {
    const platform::MountedVolumes& volumes = platform::mountedVolumes();
    for (const QString& parent : volumes.parents()) {
        for (const QString& name : sortedEntries(parent)) {
            // sortedEntries() lists hidden entries too, so dot names have to be dropped here.
            if (name.startsWith(u'.') || name == u"Recovery" || name == u"Macintosh HD") continue;
            const QString root = parent + u'/' + name;
            const auto facts = volumes.facts(root);
            // Catches a system disk that appears under a name other than the two filtered above.
            if (facts && facts->systemDisk) continue;
            // Facts that cannot be read count as a local disk, never as a network share.
            out.append(volumeDest(root, !facts || facts->local.value_or(true)));
        }
    }
}

// The settings text of a mounted volume's kind, or none when it lies on the system disk.
std::optional<DestKind> mountedKind(const QString& root) {
    const auto facts = platform::mountedVolumes().facts(root);
    if (!facts) return DestKind::external;
    if (facts->systemDisk) return std::nullopt;
    return facts->local.value_or(true) ? DestKind::external : DestKind::network;
}

DestKind localKind(const QString& path) {
    return syncsToICloud(path) ? DestKind::icloud : DestKind::documents;
}

// The added "/" keeps siblings apart: "/a/bc" is not under "/a/b", although it starts with the
// same text.
bool under(const QString& path, const QString& root) {
    return path == root || path.startsWith(root + u'/');
}

} // namespace

QString iCloudRoot() {
    return platform::realHome() + QStringLiteral("/Library/Mobile Documents/com~apple~CloudDocs");
}

QString cloudStorageRoot() {
    return platform::realHome() + QStringLiteral("/Library/CloudStorage");
}

QList<Dest> detect() {
    const QString home = platform::realHome();
    QList<Dest> out;
    out.append({QStringLiteral("documents"), DestKind::documents, QStringLiteral("dest.documents"),
                QStringLiteral("dest.documents.sub"),
                home + QStringLiteral("/Documents/") + exportsFolder, QStringLiteral("folder")});
    const QString iCloud = iCloudRoot();
    if (QFileInfo(iCloud).isDir())
        out.append({QStringLiteral("icloud"), DestKind::icloud, QStringLiteral("iCloud Drive"),
                    QStringLiteral("dest.icloud.sub"), iCloud + u'/' + exportsFolder,
                    QStringLiteral("icloud")});
    const QString cloud = cloudStorageRoot();
    for (const QString& name : sortedEntries(cloud)) {
        if (!name.startsWith(QLatin1String("OneDrive")) &&
            !name.startsWith(QLatin1String("SharePoint")))
            continue;
        out.append({QStringLiteral("cloud:") + name, DestKind::cloud, libraryTitle(name),
                    QStringLiteral("dest.cloud.sub"), cloud + u'/' + name + u'/' + exportsFolder,
                    QStringLiteral("building.2")});
    }
    detectVolumes(out);
    return out;
}

DestKind kind(const QString& path, bool record) {
    if (under(path, iCloudRoot())) return DestKind::icloud;
    if (path.startsWith(cloudStorageRoot() + u'/')) return DestKind::cloud;
    // Reached only for paths outside iCloud Drive and the cloud libraries, so those never get a
    // remembered volume kind.
    const auto root = platform::mountedVolumes().rootOf(path);
    if (!root) return localKind(path);
    const QString key = volumeKindKey + QFileInfo(*root).fileName();
    // A mount point folder can outlive its volume here: only the mount table says it is there.
    if (!platform::volumes().mounted(*root)) {
        // An unmounted volume is judged by what an earlier call recorded. With nothing recorded, a
        // missing root gives custom, while a root folder that still exists goes on to be judged by
        // its facts below.
        const QString seen = State::get(key);
        if (seen == u"network") return DestKind::network;
        if (seen == u"external") return DestKind::external;
        if (!platform::volumes().exists(*root)) return DestKind::custom;
    }
    const auto found = mountedKind(*root);
    // A root on the system disk is treated as a local folder and is never recorded as a volume.
    if (!found) return localKind(path);
    if (record)
        State::set(key, *found == DestKind::network ? QStringLiteral("network")
                                                    : QStringLiteral("external"));
    return *found;
}

QString placeName(const QString& path) {
    if (const auto root = platform::mountedVolumes().rootOf(path))
        return QFileInfo(*root).fileName();
    const QString cloud = cloudStorageRoot() + u'/';
    // For a path below "OneDrive-Firm/Mail" the first section is "OneDrive-Firm", shown as
    // "OneDrive – Firm". The cloud folder itself has no library name and gives "".
    if (path.startsWith(cloud))
        return libraryTitle(path.mid(cloud.size()).section(u'/', 0, 0, QString::SectionSkipEmpty));
    return {};
}

bool syncsToICloud(const QString& path) {
    QString existing = QDir::cleanPath(path);
    // An export folder is often asked about before it is created, so the path climbs to its
    // nearest existing parent. It stops at "/" because the parent of "/" is "/" again and the loop
    // would not end.
    while (!QFileInfo::exists(existing) && existing != u"/" && !existing.isEmpty())
        existing = QFileInfo(existing).path();
    const QString iCloud = iCloudRoot();
    if (existing.startsWith(iCloud)) return true;
    // This desktop has no per-item sync flag: the folder itself, or a link into iCloud Drive
    // on its way, is what makes it sync.
    const QString resolved = QFileInfo(existing).canonicalFilePath();
    if (resolved.isEmpty()) return false;
    if (resolved.startsWith(iCloud)) return true;
    // The iCloud folder is resolved as well, because the home folder may itself be reached through
    // a link and `resolved` would then not start with the unresolved form. The empty check
    // matters: each string starts with an empty one, so a missing iCloud folder would make every
    // path count as synced.
    const QString iCloudResolved = QFileInfo(iCloud).canonicalFilePath();
    return !iCloudResolved.isEmpty() && resolved.startsWith(iCloudResolved);
}

} // namespace Destinations
