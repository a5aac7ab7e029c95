#include "engine/Engine.h"

#include "engine/EngineAnswer.h"
#include "engine/SleepGuard.h"

#include <QCoreApplication>

#include <csignal>
#include <mutex>
#include <vector>

namespace {

// The blocking engines: launched and not yet exited, in launch order.
struct SyncRegistry {
    std::mutex lock;
    std::vector<std::shared_ptr<platform::ChildProcess>> procs;
    bool frozen = false;
    unsigned stops = 0; // cancels and halts so far
    int lastStop = 0;   // the signal of the latest
};

SyncRegistry& registry() {
    static SyncRegistry r;
    return r;
}

// The sleep guards learn on the main thread that the first engine started or the last ended.
void announce() {
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &SleepGuard::enginesChanged, Qt::QueuedConnection);
}

void signalAll(bool frozen, int signal) {
    SyncRegistry& r = registry();
    std::lock_guard guard(r.lock);
    r.frozen = frozen;
    if (signal == SIGTERM || signal == SIGKILL) {
        ++r.stops;
        r.lastStop = signal;
    }
    for (const auto& proc : r.procs)
        if (proc->running()) proc->signal(signal);
}

} // namespace

QString Engine::runSync(const QStringList& arguments) {
    auto process = std::make_shared<platform::ChildProcess>(makeProcess(arguments));
    SyncRegistry& r = registry();
    // Engines start outside the lock, so that several threads can start theirs at once; a
    // freeze, cancel or halt that fell between the start and the registration is applied here.
    unsigned stopsBefore;
    {
        std::lock_guard guard(r.lock);
        stopsBefore = r.stops;
    }
    QString error;
    if (!process->start(&error)) return EngineAnswer::launchFailure(error);
    {
        std::lock_guard guard(r.lock);
        r.procs.push_back(process);
        if (r.stops != stopsBefore)
            process->signal(r.lastStop);
        else if (r.frozen)
            process->signal(SIGSTOP);
        if (r.procs.size() == 1) announce();
    }
    const QByteArray output = process->readAllOutput();
    process->wait();
    {
        std::lock_guard guard(r.lock);
        std::erase(r.procs, process);
        if (r.procs.empty()) announce();
    }
    return EngineAnswer::decode(output);
}

bool Engine::syncRunning() {
    SyncRegistry& r = registry();
    std::lock_guard guard(r.lock);
    return !r.procs.empty();
}

void Engine::freezeSync() {
    signalAll(true, SIGSTOP);
}

void Engine::thawSync() {
    signalAll(false, SIGCONT);
}

void Engine::haltSync() {
    signalAll(false, SIGKILL);
}

void Engine::cancelSync() {
    signalAll(false, SIGCONT); // a frozen engine must run to take SIGTERM
    signalAll(false, SIGTERM);
}
