#pragma once
#include "platform/InhibitionDouble.h"
#include "platform/KeepAwake.h"

namespace platform {

// Records the activities begun and how many are held now; installed for its lifetime.
class KeepAwakeDouble final : public KeepAwake {
public:
    KeepAwakeDouble() { KeepAwakeSeam::set(this); }
    ~KeepAwakeDouble() override { KeepAwakeSeam::set(nullptr); }

    std::unique_ptr<Hold> begin(const QString& reason) override { return holds_.take(reason); }
    const QStringList& reasons() const { return holds_.reasons(); } // of every activity begun
    int held() const { return holds_.held(); }

private:
    InhibitionCounter holds_;
};

} // namespace platform
