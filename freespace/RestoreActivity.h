#pragma once
#include "freespace/StopFlag.h"

#include <memory>

// The restores under way, each known by its stop flag, so that quitting can ask whether one runs
// and stop them all.
namespace RestoreActivity {

// Shared by the controller, which raises it, and the background pass, which reads it.
using StopFlag = Cleanup::StopFlag;

using Flag = std::shared_ptr<StopFlag>;

void begin(const Flag& flag);
// Removes every entry that is this flag.
void end(const Flag& flag);
bool isActive();
// Raises every registered flag; the passes stop before their next batch.
void stopAll();

} // namespace RestoreActivity
