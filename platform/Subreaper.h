#pragma once

namespace platform {

// Makes this process adopt its orphaned descendants: when a child exits before its own
// children, they are reparented here instead of to the init process, so this process can
// wait for them. False when the system refuses.
bool becomeSubreaper();

} // namespace platform
