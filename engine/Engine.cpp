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
    process_ = process;
    frozen_ = false; // the new engine is not stopped, whatever became of the previous one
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

// Signals given before the engine's process exists are kept and sent once it has started.
void Engine::cancel() {
    if (!process_) return;
    if (frozen_) {
        process_->signalWhenStarted(SIGCONT);
        frozen_ = false;
    }
    process_->signalWhenStarted(SIGTERM);
}

void Engine::freeze() {
    if (!process_ || frozen_) return;
    frozen_ = process_->signalWhenStarted(SIGSTOP);
}

void Engine::thaw() {
    if (!process_ || !frozen_) return;
    process_->signalWhenStarted(SIGCONT);
    frozen_ = false;
}

void Engine::halt() {
    if (!process_ || !process_->signalWhenStarted(SIGSTOP)) return;
    process_->signalWhenStarted(SIGKILL);
}
