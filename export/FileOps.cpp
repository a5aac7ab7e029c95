/*
 * Passes copying and syncing straight to the platform functions, and turns removeTree's success
 * flag and error number into an optional errno.
 */
#include "export/FileOps.h"

#include "platform/FileCopy.h"
#include "platform/TreeWalk.h"

int DiskFileOps::copy(const QString& from, const QString& to) {
    return platform::copyFile(from, to);
}

int DiskFileOps::makeDurable(const QString& path) {
    return platform::syncFileSystem(path);
}

std::optional<int> DiskFileOps::removeTree(const QString& path) {
    int error = 0;
    if (TreeWalk::removeTree(path, &error)) return std::nullopt;
    return error;
}
