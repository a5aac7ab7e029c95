#pragma once
#include "export/Exporter.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The destination side of finishing an export: room, a free final name, the copy under a
// temporary name (keeping what an earlier attempt already copied right), check 2 against the
// staged digests, the final rename and the removal of the staged copy.
namespace CopyRecheck {

struct Input {
    QString stagingRoot; // ends with "/"
    QString name;        // the export folder's name
    QString destPath;    // the destination folder
    bool zip = false;
    QString zipPath; // the staged archive
    QString zipSha;
    qint64 zipBytes = 0;
    QList<Exporter::Row> rows; // check 1's rows, in manifest order
    qint64 bytes = 0;          // the staged messages' total
    bool metaWritten = false;
    // The final name an earlier attempt chose, kept while nothing else took it.
    QString base;
};

struct Outcome {
    QString dest; // the final path; empty on failure
    QString errorKey;
    QString detail;
    int reused = 0;
    int copied = 0;
};

// What the copy reports (a phase starts at progress 0) and asks, replaceable so tests can
// watch it and fill the volume.
struct Hooks {
    std::function<void(const QString& phaseKey)> phase;
    std::function<void(double)> progress;
    std::function<std::optional<qint64>(const QString&)> freeBytes = Exporter::availableBytes;
    // Told the final path before the rename; false stops before it (the copy stays).
    std::function<bool(const QString& finalPath)> beforeRename;
    // Told once the export carries its final name, before the staged copy is removed.
    std::function<void(const QString& finalPath)> afterRename;
};

// The first free base name at `dest`: `name`, else name_2, name_3... (only final names count).
QString freeBase(const QString& dest, const QString& name, const QString& extension);

// Blocking; the staging root is removed only after the final rename succeeded.
Outcome run(const Input& input, const Hooks& hooks);

// The temporary copy that stands for `finalPath` (a folder ending "/" or a ".zip") until the
// final rename.
QString partOf(const QString& finalPath);

// Removes the staged copy once the export carries its final name.
void dropStaged(const Input& input);

} // namespace CopyRecheck
