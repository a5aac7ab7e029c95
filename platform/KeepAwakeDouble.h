#pragma once
#include "platform/KeepAwake.h"

#include <QStringList>

#include <memory>

namespace platform {

// Records the activities begun and how many are held now; installed for its lifetime.
class KeepAwakeDouble final : public KeepAwake {
public:
    KeepAwakeDouble() { KeepAwakeSeam::set(this); }
    ~KeepAwakeDouble() override { KeepAwakeSeam::set(nullptr); }

    std::unique_ptr<Hold> begin(const QString& reason) override {
        reasons_.append(reason);
        return std::make_unique<CountedHold>(held_);
    }
    const QStringList& reasons() const { return reasons_; } // of every activity begun
    int held() const { return *held_; }

private:
    class CountedHold final : public Hold {
    public:
        explicit CountedHold(std::shared_ptr<int> held) : held_(std::move(held)) { ++*held_; }
        ~CountedHold() override { --*held_; }

    private:
        std::shared_ptr<int> held_;
    };
    QStringList reasons_;
    std::shared_ptr<int> held_ = std::make_shared<int>(0);
};

} // namespace platform
