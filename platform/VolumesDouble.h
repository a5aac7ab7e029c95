#pragma once
#include "platform/Volumes.h"

#include <QFileInfo>
#include <QSet>
#include <QStringList>

#include <condition_variable>
#include <mutex>

namespace platform {

// Volumes for tests: the mounted roots are a set the test fills; existence is the real file
// system's, except below a "hung" prefix, where the query blocks until release() (a network
// share that stopped answering). Installs itself for its lifetime; its end releases every query.
class VolumesDouble final : public Volumes {
public:
    VolumesDouble() { VolumesSeam::set(this); }
    ~VolumesDouble() override {
        VolumesSeam::set(nullptr);
        std::unique_lock lock(mutex_);
        hung_.clear();
        hungExactly_.clear();
        released_.notify_all();
        left_.wait(lock, [&] { return waiting_ == 0; });
    }

    bool mounted(const QString& root) override {
        std::lock_guard lock(mutex_);
        return mounted_.contains(root);
    }
    bool exists(const QString& path) override {
        std::unique_lock lock(mutex_);
        asked_.append(path);
        if (hangs(path)) {
            ++waiting_;
            released_.wait(lock, [&] { return !hangs(path); });
            --waiting_;
            left_.notify_all();
        }
        lock.unlock();
        return QFileInfo::exists(path);
    }

    void mount(const QString& root) {
        std::lock_guard lock(mutex_);
        mounted_.insert(root);
    }
    void hang(const QString& prefix) {
        std::lock_guard lock(mutex_);
        hung_.append(prefix);
    }
    // Only queries for exactly this path block (a folder that stalls while its files answer).
    void hangExactly(const QString& path) {
        std::lock_guard lock(mutex_);
        hungExactly_.append(path);
    }
    // Lets every blocked query go on.
    void release() {
        std::lock_guard lock(mutex_);
        hung_.clear();
        hungExactly_.clear();
        released_.notify_all();
    }
    // The paths whose existence was asked so far, in order.
    QStringList asked() {
        std::lock_guard lock(mutex_);
        return asked_;
    }
    // Existence queries blocked right now.
    int waiting() {
        std::lock_guard lock(mutex_);
        return waiting_;
    }

private:
    bool hangs(const QString& path) const {
        if (hungExactly_.contains(path)) return true;
        for (const QString& prefix : hung_)
            if (path.startsWith(prefix)) return true;
        return false;
    }

    std::mutex mutex_;
    std::condition_variable released_;
    std::condition_variable left_;
    QSet<QString> mounted_;
    QStringList hung_;
    QStringList hungExactly_;
    QStringList asked_;
    int waiting_ = 0;
};

} // namespace platform
