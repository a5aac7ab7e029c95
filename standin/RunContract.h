#pragma once
#include <QString>

// What every run of the stand-in engine promises the program, whatever its mode:
// - run.lock in the support folder holds "pid TAB mode TAB parent pid TAB parent start" while
//   the engine runs, the parent halves copied from DOVANE_PARENT ("pid|start", empty when
//   absent), and is removed at the end if it still names this engine;
// - a run.lock that names another live engine makes the run answer "ERR" TAB "busy";
// - SIGTERM kills at once by its default action (the lock stays behind, as after any crash);
// - the exit status is never 15, which the program reads as its own cancel.
class RunContract {
public:
    // Restores SIGTERM's default action, or ignores it when a fault asks for that.
    static void setUpSignals(bool ignoreSigterm);

    // Takes run.lock for `mode`. False when another live engine holds it.
    bool acquire(const QString& mode);
    // Removes run.lock when it still names this engine.
    void release();

    ~RunContract() { release(); }

private:
    bool held_ = false;
};
