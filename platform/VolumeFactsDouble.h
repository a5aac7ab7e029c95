#pragma once
#include "platform/VolumeFacts.h"

#include <QMap>
#include <QSet>

#include <mutex>

namespace platform {

// Volume facts for tests: each volume is a folder the test mounts with its facts (a free space
// of none: unreadable); a path belongs to the longest mounted folder it is or lies in, and a
// path under none gets no answer. Installs itself for its lifetime; safe on worker threads.
class VolumeFactsDouble final : public VolumeFacts {
public:
    struct Volume {
        std::optional<qint64> available = std::nullopt;
        std::optional<QString> type = std::nullopt;
    };

    VolumeFactsDouble() { VolumeFactsSeam::set(this); }
    ~VolumeFactsDouble() override { VolumeFactsSeam::set(nullptr); }

    // Mounting a folder again replaces its facts.
    void mount(const QString& folder, Volume volume) {
        std::lock_guard lock(mutex_);
        volumes_.insert(folder, volume);
    }
    void markDataless(const QString& path) {
        std::lock_guard lock(mutex_);
        dataless_.insert(path);
    }
    // The paths asked about so far, in order.
    QStringList asked() {
        std::lock_guard lock(mutex_);
        return asked_;
    }

    std::optional<qint64> availableBytes(const QString& path) override {
        const auto v = volumeOf(path);
        return v ? v->second.available : std::nullopt;
    }
    std::optional<quint64> volumeId(const QString& path) override {
        const auto v = volumeOf(path);
        if (!v) return std::nullopt;
        return quint64(qHash(v->first));
    }
    std::optional<QString> fsType(const QString& path) override {
        const auto v = volumeOf(path);
        return v ? v->second.type : std::nullopt;
    }
    bool isDataless(const QString& path) override {
        std::lock_guard lock(mutex_);
        return dataless_.contains(path);
    }

private:
    // The longest mounted folder holding `path`, with its facts.
    std::optional<std::pair<QString, Volume>> volumeOf(const QString& path) {
        std::lock_guard lock(mutex_);
        asked_.append(path);
        std::optional<std::pair<QString, Volume>> best;
        for (auto it = volumes_.cbegin(); it != volumes_.cend(); ++it) {
            const QString& folder = it.key();
            const bool inside =
                path == folder || path.startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
            if (inside && (!best || folder.size() > best->first.size()))
                best = {folder, it.value()};
        }
        return best;
    }

    std::mutex mutex_;
    QMap<QString, Volume> volumes_;
    QSet<QString> dataless_;
    QStringList asked_;
};

} // namespace platform
