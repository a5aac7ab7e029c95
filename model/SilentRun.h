#pragma once

// The headless scheduled run ("--silent"): one blocking engine run in the mode "silent", its
// refusal kept under "lastSkipReason" for the application to read. No window, no model, no
// session lines in the log.
namespace SilentRun {

// Ensures the folders, stops an orphaned engine, runs the engine and records its answer.
void run();

} // namespace SilentRun
