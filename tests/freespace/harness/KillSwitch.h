#pragma once
// The file operations of a crash case: they reach the real system calls, except that one chosen
// write can end the process (before it, in the middle of it, or once it is synced) or fail (a
// full disk, an I/O error, a failing sync). They also remember, per file, how many bytes had
// been synced when it was last synced: what a run may count on after a crash.
//
// A write is chosen by the name of the file it goes to, a marker its bytes contain and its
// number among such writes; every append of the ledger and the write-ahead log is one write,
// so ",\"pending\"," on DELETED.csv picks the pending rows of a batch and "\"intent\"," on the
// log one intent record.
#include "platform/FileOps.h"

#include <QByteArray>
#include <QHash>
#include <QPair>
#include <QString>

#include <cerrno>
#include <optional>

namespace crash {

// The exit status of a process that ended at its kill point.
inline constexpr int kKilled = 86;

// Ends this process at once, as a kill would: nothing is flushed, no handler runs.
[[noreturn]] void die();

struct WriteMatch {
    QString file;       // the file's name, such as "DELETED.csv"
    QByteArray marker;  // bytes the write contains; empty: any write to that file
    int occurrence = 1; // the n-th such write, from 1
};

enum class Action {
    dieBefore,    // the process ends before any byte of the write reaches the file
    dieCut,       // `bytes` of it reach the file, then the process ends
    dieAfterSync, // it is written and synced, then the process ends
    failWrite,    // `bytes` of it reach the file, then writing fails with `error`
    failSync,     // it is written, then its sync fails with `error`
};

struct FilePoint {
    WriteMatch match;
    Action action = Action::dieBefore;
    // dieCut and failWrite: bytes that reach the file; negative counts from the write's end
    // (-1: all but its last byte). Never the whole write.
    qint64 bytes = 0;
    int error = EIO;
};

class KillSwitch final : public platform::FileOps {
public:
    // `realSync` false: a sync is only recorded, not forced to the disk. A kill ends the process,
    // not the machine, so what was written survives it either way; the sweep runs faster.
    explicit KillSwitch(bool realSync = true);
    ~KillSwitch() override;

    void arm(const FilePoint& point); // one point at a time; counting starts now
    void disarm();
    // The point's write was met (a failure was given, or the process ended).
    bool fired() const { return fired_; }

    // The size the file at `path` had when it was last synced through these operations; 0 when
    // it never was.
    qint64 syncedSize(const QString& path) const;

    int open(const char* path, int flags, mode_t mode) override;
    off_t seek(int fd, off_t offset, int whence) override;
    ssize_t readAt(int fd, void* buffer, size_t size, off_t offset) override;
    ssize_t write(int fd, const void* data, size_t size) override;
    int sync(int fd) override;
    int linkUnnamed(int fd, const char* path) override;
    int close(int fd) override;

private:
    using FileKey = QPair<quint64, quint64>; // device, inode

    struct Pending {              // what the point still does to one descriptor
        std::optional<int> write; // the next write fails with this error
        std::optional<int> sync;  // the next sync fails with this error
        bool dieAfterSync = false;
    };

    bool matches(int fd, const char* data, size_t size);

    platform::PosixFileOps real_;
    const bool realSync_;
    std::optional<FilePoint> point_;
    int seen_ = 0;
    bool fired_ = false;
    QHash<int, QString> names_; // descriptor -> file name
    QHash<int, Pending> pending_;
    QHash<FileKey, qint64> synced_;
};

} // namespace crash
