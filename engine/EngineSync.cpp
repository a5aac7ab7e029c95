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
    for (const auto& proc : r.procs)
        if (proc->running()) proc->signal(signal);
}

} // namespace

QString Engine::runSync(const QStringList& arguments) {
    auto process = std::make_shared<platform::ChildProcess>(makeProcess(arguments));
    SyncRegistry& r = registry();
    {
        // Launch and registration are one step: no freeze can fall between them.
        std::lock_guard guard(r.lock);
        QString error;
        if (!process->start(&error)) return EngineAnswer::launchFailure(error);
        r.procs.push_back(process);
        if (r.frozen) process->signal(SIGSTOP);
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
