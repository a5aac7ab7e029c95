#pragma once
#include "platform/MountedVolumes.h"

#include <QMap>

namespace platform {

// Volumes for tests: the parent folders are test folders, a volume root is a parent's direct
// entry, and the facts are what the test stored (none when it stored none). Installed for the
// double's lifetime.
class MountedVolumesDouble final : public MountedVolumes {
public:
    explicit MountedVolumesDouble(QStringList parents) : parents_(std::move(parents)) {
        MountedVolumesSeam::set(this);
    }
    ~MountedVolumesDouble() override { MountedVolumesSeam::set(nullptr); }

    QStringList parents() const override { return parents_; }
    std::optional<QString> rootOf(const QString& path) const override {
        for (const QString& parent : parents_) {
            if (!path.startsWith(parent + u'/')) continue;
            const QString name = path.mid(parent.size() + 1).section(u'/', 0, 0);
            if (!name.isEmpty()) return parent + u'/' + name;
        }
        return std::nullopt;
    }
    std::optional<MountFacts> facts(const QString& root) const override {
        if (!facts_.contains(root)) return std::nullopt;
        return facts_.value(root);
    }

    void setFacts(const QString& root, MountFacts facts) { facts_.insert(root, facts); }

private:
    QStringList parents_;
    QMap<QString, MountFacts> facts_;
};

} // namespace platform
