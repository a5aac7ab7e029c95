#pragma once
#include "export/FileOps.h"

#include <QList>
#include <QStringList>

#include <cerrno>
#include <mutex>
#include <optional>

// The disk's own file operations, watched: a copy counts as unsynced until the next
// makeDurable(), and every removal notes how many copies were unsynced when it came. Installs
// itself for its lifetime; safe on worker threads.
class FileOpsDouble final : public FileOps {
public:
    FileOpsDouble() { FileOpsSeam::set(this); }
    ~FileOpsDouble() override { FileOpsSeam::set(nullptr); }

    int copy(const QString& from, const QString& to) override {
        const int error = disk_.copy(from, to);
        std::lock_guard lock(mutex_);
        if (!error) ++unsynced_;
        return error;
    }
    int makeDurable(const QString& path) override {
        std::lock_guard lock(mutex_);
        if (durableFails_) return EIO;
        events_.append(QStringLiteral("durable ") + path);
        unsynced_ = 0;
        return disk_.makeDurable(path);
    }
    std::optional<int> removeTree(const QString& path) override {
        {
            std::lock_guard lock(mutex_);
            events_.append(QStringLiteral("remove ") + path);
            removals_.append({path, unsynced_});
        }
        return disk_.removeTree(path);
    }

    // Every later makeDurable() fails with EIO.
    void failDurability() {
        std::lock_guard lock(mutex_);
        durableFails_ = true;
    }
    // How many copies were not yet durable when `path` was removed; none when it never was.
    std::optional<int> unsyncedWhenRemoved(const QString& path) {
        std::lock_guard lock(mutex_);
        for (const auto& [removed, unsynced] : removals_)
            if (removed == path) return unsynced;
        return std::nullopt;
    }
    // "durable PATH" and "remove PATH" in the order they came.
    QStringList events() {
        std::lock_guard lock(mutex_);
        return events_;
    }

private:
    DiskFileOps disk_;
    std::mutex mutex_;
    int unsynced_ = 0;
    bool durableFails_ = false;
    QList<std::pair<QString, int>> removals_;
    QStringList events_;
};
