#include "engine/Engine.h"

#include "engine/EngineAnswer.h"
#include "engine/ProcLife.h"
#include "foundation/DebugMode.h"
#include "foundation/Log.h"
#include "foundation/Paths.h"
#include "platform/Install.h"
#include "platform/OffMain.h"

#include <QCoreApplication>
#include <QProcessEnvironment>

#include <csignal>

platform::ProcessSpec Engine::makeProcess(const QStringList& arguments, const QString& parent) {
    platform::ProcessSpec spec;
    spec.executable = platform::engineExecutable();
    spec.arguments = QStringList{Paths::engine()} + arguments;
    if (!parent.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DOVANE_PARENT"), parent);
        spec.environment = env.toStringList();
    }
    return spec;
}

const QString& Engine::parentSpec() {
    static const QString value = [] {
        const qint64 pid = QCoreApplication::applicationPid();
        const auto start = ProcLife::start(qint32(pid));
        return start ? QString::number(pid) + u'|' + *start : QString();
    }();
    return value;
}

void Engine::run(const QStringList& arguments, Completion done) {
    if (DebugMode::on()) {
        const QString mode = arguments.isEmpty() ? QStringLiteral("?") : arguments.first();
        Log::write(QStringLiteral("D"),
                   QStringLiteral("motor: ") + mode + QStringLiteral(" pornit"));
    }
    auto process = std::make_shared<platform::ChildProcess>(makeProcess(arguments));
    runs_->processes.push_back(process);
    // An earlier engine that was frozen stays so; the mark follows the newest.
    frozen_ = false;
    // The engine leaves the list as its answer is delivered, even once this object is gone.
    done = [state = std::weak_ptr(runs_), process, done = std::move(done)](const QString& a) {
        if (const auto runs = state.lock()) std::erase(runs->processes, process);
        done(a);
        const auto runs = state.lock();
        if (!runs || !runs->processes.empty()) return;
        for (const auto& idle : std::exchange(runs->idle, {}))
            idle();
    };
    platform::offMain(
        nullptr,
        [process] {
            QString error;
            if (!process->start(&error)) return EngineAnswer::launchFailure(error);
            const QByteArray output = process->readAllOutput();
            process->wait();
            // Status 15: ended by the SIGTERM of cancel (or exited with 15 itself).
            return process->terminationStatus() == 15 ? QStringLiteral("CANCELLED")
                                                      : EngineAnswer::decode(output);
        },
        std::move(done));
}

int Engine::running() const {
    return int(runs_->processes.size());
}

void Engine::whenIdle(std::function<void()> idle) {
    if (!runs_->processes.empty()) runs_->idle.push_back(std::move(idle));
}

// Signals given before an engine's process exists are kept and sent once it has started; an
// engine already reaped gets none.
bool Engine::signalEach(int signal) {
    bool reached = false;
    for (const Process& process : runs_->processes)
        reached = process->signalWhenStarted(signal) || reached;
    return reached;
}

void Engine::cancel() {
    // A stopped engine must run again to take SIGTERM's default action.
    if (frozen_) {
        signalEach(SIGCONT);
        frozen_ = false;
    }
    signalEach(SIGTERM);
}

void Engine::freeze() {
    if (frozen_) return;
    frozen_ = signalEach(SIGSTOP);
}

void Engine::thaw() {
    if (!frozen_) return;
    signalEach(SIGCONT);
    frozen_ = false;
}

void Engine::halt() {
    if (signalEach(SIGSTOP)) signalEach(SIGKILL);
}
