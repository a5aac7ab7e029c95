#pragma once

// What killed runs of the free-space side leave behind: copies of sampled or restored messages,
// the engine's exchange folders in the temporary folder, and a temporary file of the run's
// record. Swept when the program starts, the window or the command line, while it holds the
// single-instance lock, so no other instance is writing them.
namespace Leftovers {

void sweep();

} // namespace Leftovers
