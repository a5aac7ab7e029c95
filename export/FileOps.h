#pragma once
#include "platform/Injectable.h"

#include <QString>

#include <optional>

// The file work of copies whose source goes once the copy is checked (finishing an export,
// moving one to another volume), behind one seam, so a test can see what was durable when a
// source was removed. Copies are made durable together, by one file-system sync, before they
// are compared and before any source is removed.
class FileOps {
public:
    virtual ~FileOps() = default;
    // Copies a regular file to the new path `to`, keeping its modification time; not yet
    // durable. 0 or the errno of the failure, the partial copy removed.
    virtual int copy(const QString& from, const QString& to) = 0;
    // Puts every copy, folder and rename made so far on the file system of `path` on its
    // medium. 0 or the errno of the failure.
    virtual int makeDurable(const QString& path) = 0;
    // Removes `path` with everything below it, never following a link. None on success, else
    // the errno of the first failure.
    virtual std::optional<int> removeTree(const QString& path) = 0;
};

class DiskFileOps final : public FileOps {
public:
    int copy(const QString& from, const QString& to) override;
    int makeDurable(const QString& path) override;
    std::optional<int> removeTree(const QString& path) override;
};

using FileOpsSeam = platform::Injectable<FileOps, DiskFileOps>;
inline FileOps& fileOps() {
    return FileOpsSeam::get();
}
