#pragma once
// What an export left behind, in the terms in which a run stopped and continued must equal a
// run never stopped: the export's files byte for byte (the read-me's time stamp aside), its
// records, and whatever else is left in staging, the support folder or the destination.
#include "export/Exporter.h"
#include "foundation/History.h"
#include "foundation/Paths.h"
#include "foundation/State.h"
#include "platform/ChildProcess.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>

namespace export_outcome {

struct Outcome {
    QString name;         // the export's folder or archive name
    QStringList files;    // relative path and SHA-256 of each file of the export
    QStringList records;  // history and exports.tsv lines, last-export settings
    QStringList leftover; // anything else left behind

    bool operator==(const Outcome&) const = default;
};

inline QString digest(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("?");
    QByteArray bytes = file.readAll();
    // The read-me names the minute it was written.
    if (path.endsWith(QLatin1String("/README.txt")) && bytes.startsWith("Dovane export "))
        bytes = bytes.mid(bytes.indexOf('\n'));
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

inline QStringList filesBelow(const QString& folder) {
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out.append(path.mid(folder.size()) + u' ' + digest(path));
    }
    out.sort();
    return out;
}

// Names directly inside `folder`, sorted; those `keep` accepts left out.
inline QStringList entries(const QString& folder, const std::function<bool(const QString&)>& keep) {
    QStringList out;
    for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                      QDir::System | QDir::NoDotAndDotDot))
        if (!keep(name)) out.append(folder + name);
    out.sort();
    return out;
}

// The export recorded at `root` (a folder ending "/", or a ".zip") at the destination `dest`.
inline Outcome of(const QString& root, const QString& dest) {
    Outcome o;
    // Runs started in other minutes name their exports otherwise.
    QString name = root;
    if (name.endsWith(u'/')) name.chop(1);
    name = name.mid(name.lastIndexOf(u'/') + 1);
    o.name = name;
    if (root.endsWith(u'/')) {
        o.files = filesBelow(root);
    } else {
        QTemporaryDir unpacked;
        platform::runForOutput(
            {"/usr/bin/unzip", {"-q", root, "-d", unpacked.path()}, std::nullopt},
            std::chrono::seconds(60));
        o.files = filesBelow(unpacked.path() + u'/');
    }
    History::forEach([&](const HistoryEvent& e) {
        if (!e.type.startsWith(QLatin1String("export"))) return;
        o.records.append(
            QStringList{e.type, e.a, e.b, e.c == root ? QStringLiteral("ROOT") : e.c, e.d}.join(
                u'|'));
    });
    QFile exports(Paths::exports());
    if (exports.open(QIODevice::ReadOnly))
        for (const QByteArray& line : exports.readAll().split('\n'))
            if (!line.isEmpty())
                o.records.append(QString::fromUtf8(line).section(u'\t', 0, 0) + u'|' +
                                 QString::fromUtf8(line).section(u'\t', 2));
    for (const char* key : {"lastExportCount", "lastExportOk", "lastExportEngineErrors",
                            "lastExportDest", "pausedExport"})
        o.records.append(QString::fromLatin1(key) + u'=' + State::get(QString::fromLatin1(key)));
    o.records.append(State::get(QStringLiteral("lastExportRoot")) == root
                         ? QStringLiteral("lastExportRoot=ROOT")
                         : QStringLiteral("lastExportRoot=") + State::get("lastExportRoot"));
    // The staging folder keeps only its backup exclusion tag.
    o.leftover = entries(Paths::staging(), [](const QString& n) { return n == "CACHEDIR.TAG"; }) +
                 entries(Paths::support(), [](const QString& n) { return !n.contains(".tmp"); }) +
                 entries(dest, [&](const QString& n) { return n == name; });
    const QString bare = name.endsWith(QLatin1String(".zip")) ? name.chopped(4) : name;
    for (QStringList* list : {&o.files, &o.records})
        list->replaceInStrings(bare, QStringLiteral("NAME"));
    return o;
}

} // namespace export_outcome
