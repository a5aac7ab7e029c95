#pragma once
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Folder walks that never follow symbolic links and take each entry's type from the directory
// listing itself, so a walk costs no stat per entry on file systems that report it.
namespace TreeWalk {

enum class Kind { file, folder, link, other };

// Calls `visit` with the relative path ("/" between components) and kind of every entry below
// `root`, hidden ones included, parents before their contents. A link is reported, never
// entered. False when `root` itself cannot be opened as a folder.
bool walk(const QString& root, const std::function<void(const QString&, Kind)>& visit);

// Walks like `walk` until `match` answers true, and gives that entry's relative path; none when
// no entry matches or `root` cannot be opened as a folder.
std::optional<QString> find(const QString& root,
                            const std::function<bool(const QString&, Kind)>& match);

// Calls `visit` with the name and kind of every entry directly inside `root`, unsorted. False
// when `root` cannot be opened as a folder.
bool list(const QString& root, const std::function<void(const QString&, Kind)>& visit);

// The names directly inside `root`, unsorted; none when it cannot be opened as a folder.
std::optional<QStringList> children(const QString& root);

// Removes `path` and, when it is a folder, everything below it, the files of a folder several
// at a time. Links are removed, never followed. True when nothing is left at `path`; else `error`,
// when given, gets the errno of the first removal that failed.
bool removeTree(const QString& path, int* error = nullptr);

} // namespace TreeWalk
