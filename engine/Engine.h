#pragma once
#include "platform/ChildProcess.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// Runs the engine, the separate program that does every mailbox operation: its command line is
// the engine script's path, a mode word and the mode's arguments; its whole standard output is
// the answer.
//
// An Engine object runs asynchronous engines and controls them (cancel, freeze, thaw, halt):
// each control reaches every engine it started that has not ended, so none is left beyond
// reach when two overlap. Its methods are called on the main thread. The static blocking run serves
// background threads; every blocking engine is registered so that all of them can be frozen, thawed
// or halted together.
class Engine {
public:
    using Completion = std::function<void(const QString& answer)>;

    Engine() = default;

    // The engine process for `arguments` (mode word first), not yet started. The environment
    // gains DOVANE_PARENT = `parent` when that is not empty; else the child inherits ours.
    static platform::ProcessSpec makeProcess(const QStringList& arguments,
                                             const QString& parent = parentSpec());
    // Our pid, "|", our start time as ProcLife::start reads it; empty when that cannot be read.
    static const QString& parentSpec();

    // Starts the engine on a dedicated thread and returns at once. `done` is called exactly
    // once, on the main thread, with the answer: the output, "CANCELLED" when the engine ended
    // with status 15, or "ERR" TAB "other" TAB the reason when it could not start.
    void run(const QStringList& arguments, Completion done);
    // Each control given before an engine process exists is applied as soon as it started.
    void cancel(); // SIGTERM (after SIGCONT when frozen): the answers become "CANCELLED"
    void freeze(); // SIGSTOP, once
    void thaw();   // SIGCONT, only after freeze
    void halt();   // SIGSTOP then SIGKILL: the answers are whatever was written so far
    bool frozen() const { return frozen_; }
    // Engines started here whose answer has not been delivered yet.
    int running() const;
    // Calls `idle` once, on the main thread, after the answer that leaves none running has been
    // delivered; never when this object is gone first. Only while one runs.
    void whenIdle(std::function<void()> idle);

    // Runs the engine on the calling thread and answers its output unchanged (no "CANCELLED").
    static QString runSync(const QStringList& arguments);
    static bool syncRunning();             // a blocking engine runs (frozen or not)
    static void freezeSync();              // stops every blocking engine; later ones start stopped
    static void thawSync();                // resumes every blocking engine
    static void haltSync();                // kills every blocking engine
    static void cancelSync();              // asks every blocking engine to end (SIGTERM)
    static class SleepWatch& sleepGuard(); // sleep freezes them, wake decides (SleepGuard.cpp)

private:
    using Process = std::shared_ptr<platform::ChildProcess>;
    // Sends `signal` to every engine not answered yet, kept for those not started yet.
    bool signalEach(int signal);

    // Each run's engine until its answer is delivered, and what waits for none to run; shared
    // with the deliveries.
    struct Runs {
        std::vector<Process> processes;
        std::vector<std::function<void()>> idle;
    };
    std::shared_ptr<Runs> runs_ = std::make_shared<Runs>();
    bool frozen_ = false;
};
