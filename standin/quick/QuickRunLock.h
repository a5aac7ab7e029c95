#pragma once
// run.lock as the engine takes it before a mode runs, for a run the quick front answers itself.
#include <string>

class QuickRunLock {
public:
    QuickRunLock() = default;
    QuickRunLock(const QuickRunLock&) = delete;
    QuickRunLock& operator=(const QuickRunLock&) = delete;
    ~QuickRunLock();

    // Takes run.lock (at `path`) for `mode`. A run of the shared mode holds its share of the
    // checks' flock until it ends and may run beside another one that holds run.lock; a run of
    // any other mode takes it only when no engine holds it and no shared run is at work. False
    // leaves the judgement (busy, a stale lock) to the whole engine.
    bool take(const std::string& path, const std::string& mode);
    // Removes run.lock when it still names this process.
    void release();

private:
    std::string path_;
    int checks_ = -1;
};
