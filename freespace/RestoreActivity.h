#pragma once
#include <memory>
#include <mutex>

// The restores under way, each known by its stop flag, so that quitting can ask whether one runs
// and stop them all.
namespace RestoreActivity {

// Shared by the controller, which raises it, and the background pass, which reads it.
class StopFlag {
public:
    bool isSet() const;
    void set();

private:
    mutable std::mutex lock_;
    bool v_ = false;
};

using Flag = std::shared_ptr<StopFlag>;

void begin(const Flag& flag);
// Removes every entry that is this flag.
void end(const Flag& flag);
bool isActive();
// Raises every registered flag; the passes stop before their next batch.
void stopAll();

} // namespace RestoreActivity
