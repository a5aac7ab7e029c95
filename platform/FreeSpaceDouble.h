#pragma once
#include "platform/FreeSpace.h"

#include <QMap>

namespace platform {

// Free space for tests: each folder the test names is a volume with the free bytes it gives
// (none: unreadable); a path belongs to the longest such folder above it. Paths under no
// folder have neither. Installed for the double's lifetime.
class FreeSpaceDouble final : public FreeSpace {
public:
    FreeSpaceDouble() { FreeSpaceSeam::set(this); }
    ~FreeSpaceDouble() override { FreeSpaceSeam::set(nullptr); }

    std::optional<qint64> availableBytes(const QString& path) override {
        const auto at = volumeOf(path);
        return at ? volumes_.value(*at) : std::nullopt;
    }
    std::optional<quint64> volumeId(const QString& path) override {
        const auto at = volumeOf(path);
        if (!at) return std::nullopt;
        return quint64(std::distance(volumes_.begin(), volumes_.find(*at)));
    }

    void setVolume(const QString& folder, std::optional<qint64> free) {
        volumes_.insert(folder, free);
    }

private:
    std::optional<QString> volumeOf(const QString& path) const {
        std::optional<QString> best;
        for (auto it = volumes_.begin(); it != volumes_.end(); ++it) {
            const QString& folder = it.key();
            const bool inside =
                path == folder || path.startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
            if (inside && (!best || folder.size() > best->size())) best = folder;
        }
        return best;
    }

    QMap<QString, std::optional<qint64>> volumes_;
};

} // namespace platform
