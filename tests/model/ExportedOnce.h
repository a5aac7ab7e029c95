#pragma once
// Whether an export holds each message of the stand-in mailbox exactly once, byte for byte.
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QString>

namespace exported_once {

inline QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// For each message file of the mailbox (in a "cur" or "new" folder), by file name: how many
// ".eml" files below `exportRoot` hold exactly its bytes.
inline QMap<QString, int> copies(const QString& mailboxRoot, const QString& exportRoot) {
    QHash<QByteArray, int> exported;
    QDirIterator eml(exportRoot, {"*.eml"}, QDir::Files, QDirIterator::Subdirectories);
    while (eml.hasNext())
        ++exported[contentOf(eml.next())];
    QMap<QString, int> out;
    QDirIterator source(mailboxRoot, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (source.hasNext()) {
        const QFileInfo info(source.next());
        const QString dir = info.dir().dirName();
        if (dir == QLatin1String("cur") || dir == QLatin1String("new"))
            out.insert(info.fileName(), exported.value(contentOf(info.filePath())));
    }
    return out;
}

// True when every message is there once and the export holds nothing else.
inline bool eachOnce(const QString& mailboxRoot, const QString& exportRoot, int messages) {
    const QMap<QString, int> found = copies(mailboxRoot, exportRoot);
    int eml = 0;
    QDirIterator it(exportRoot, {"*.eml"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++eml;
    }
    if (found.size() != messages || eml != messages) return false;
    for (const int n : found)
        if (n != 1) return false;
    return true;
}

} // namespace exported_once
