#pragma once
#include <QString>

#include <optional>

// What every run of the stand-in engine promises the program, whatever its mode:
// - run.lock in the support folder holds "pid TAB mode TAB parent pid TAB parent start" while
//   the engine runs, the parent halves copied from DOVANE_PARENT ("pid|start", empty when
//   absent), and is removed at the end if it still names this engine;
// - a run.lock that names another live engine makes the run answer "ERR" TAB "busy", except
//   that clean-check runs, which only read, run beside one another: each holds the shared
//   flock of QuickFiles::kChecksLock for its whole run, the first writes run.lock, the others
//   leave it as it is, and a run of any other mode is busy while any of them holds the flock;
// - SIGTERM kills at once by its default action (the lock stays behind, as after any crash);
// - the exit status is never 15, which the program reads as its own cancel.
class RunContract {
public:
    // Restores SIGTERM's default action, or ignores it when a fault asks for that.
    static void setUpSignals(bool ignoreSigterm);

    // Takes run.lock for `mode` (or for clean-check runs its share). False when another live
    // engine holds it, or for another mode while a clean-check run is still at work.
    bool acquire(const QString& mode);
    // Removes run.lock when it still names this engine, and gives up the share.
    void release();

    RunContract() = default;
    RunContract(const RunContract&) = delete;
    RunContract& operator=(const RunContract&) = delete;
    ~RunContract() { release(); }

private:
    bool held_ = false;
    int checksFd_ = -1; // the shared flock of a clean-check run
};
