#pragma once
#include <QString>
#include <QStringList>

// Writes zip archives of export folders. File names are stored in UTF-8 and marked as such, so
// every reader that follows the zip format shows them as written, whatever their script.
namespace ZipWriter {

// Packs the folder `top` of `parent` into a new archive at `zipPath`, the folder itself being
// the archive's top entry: every folder and file below it, hidden ones included, with their
// modification times and modes; a symbolic link is stored as a link, never followed. Entries
// directly inside the folder whose names match one of the wildcard patterns `leftOut` are left
// out with everything below them. Nothing is added to an existing file: false when `zipPath`
// exists, or when anything cannot be read or written, and then nothing is left at `zipPath`;
// `error`, when given, then says why.
bool pack(const QString& parent, const QString& top, const QStringList& leftOut,
          const QString& zipPath, QString* error = nullptr);

// Removes what a pack to `zipPath` that was cut short left in its folder: the archive itself
// and the files the archive is written to before it takes its name (`zipPath` + "." + six
// letters or digits). Only regular files of exactly those names go; a link is never followed
// nor removed. Gives how many went.
int removeUnfinished(const QString& zipPath);

} // namespace ZipWriter
