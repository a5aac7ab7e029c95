#pragma once
#include "platform/Trash.h"

#include <QMutex>
#include <QStringList>

namespace platform {

// A trash for tests: records what it was given and answers `works`, moving nothing. Installed
// for its lifetime; asked from any thread.
class TrashDouble final : public Trash {
public:
    TrashDouble() { TrashSeam::set(this); }
    ~TrashDouble() override { TrashSeam::set(nullptr); }

    bool moveToTrash(const QString& path) override {
        QMutexLocker lock(&mutex_);
        trashed_.append(path);
        return works;
    }
    QStringList trashed() const {
        QMutexLocker lock(&mutex_);
        return trashed_;
    }

    bool works = true;

private:
    mutable QMutex mutex_;
    QStringList trashed_;
};

} // namespace platform
