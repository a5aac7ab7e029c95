#pragma once
#include "platform/LogindInhibit.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace platform {

// Hands out holds that do nothing but count how many are held now; for the doubles of the
// interfaces that hold the system's sleep off.
class InhibitionCounter {
public:
    std::unique_ptr<Inhibition> take(const QString& reason) {
        reasons_.append(reason);
        return std::make_unique<Counted>(held_);
    }
    int held() const { return *held_; }
    const QStringList& reasons() const { return reasons_; } // of every hold taken

private:
    class Counted final : public Inhibition {
    public:
        explicit Counted(std::shared_ptr<int> held) : held_(std::move(held)) { ++*held_; }
        ~Counted() override { --*held_; }

    private:
        std::shared_ptr<int> held_;
    };
    QStringList reasons_;
    std::shared_ptr<int> held_ = std::make_shared<int>(0);
};

} // namespace platform
