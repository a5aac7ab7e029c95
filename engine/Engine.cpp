#include "engine/Engine.h"

#include "engine/EngineAnswer.h"
#include "engine/ProcLife.h"
#include "foundation/DebugMode.h"
#include "foundation/Log.h"
#include "foundation/Paths.h"
#include "platform/Install.h"

#include <QCoreApplication>
#include <QProcessEnvironment>

#include <csignal>
#include <thread>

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
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    process_ = process;
    cancelled_ = cancelled;
    frozen_ = false; // the new engine is not stopped, whatever became of the previous one
    std::thread([process, cancelled, done = std::move(done)] {
        QString answer;
        QString error;
        if (cancelled->load()) {
            answer = QStringLiteral("CANCELLED"); // cancelled before it could start
        } else if (!process->start(&error)) {
            answer = EngineAnswer::launchFailure(error);
        } else {
            // A cancel that came while the child was being started had nothing to signal.
            if (cancelled->load()) process->signal(SIGTERM);
            const QByteArray output = process->readAllOutput();
            process->wait();
            // Status 15: ended by the SIGTERM of cancel (or exited with 15 itself).
            answer = process->terminationStatus() == 15 ? QStringLiteral("CANCELLED")
                                                        : EngineAnswer::decode(output);
        }
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [done, answer] { done(answer); }, Qt::QueuedConnection);
    }).detach();
}

void Engine::cancel() {
    if (!process_) return;
    cancelled_->store(true);
    if (frozen_) {
        process_->signal(SIGCONT);
        frozen_ = false;
    }
    process_->signal(SIGTERM);
}

void Engine::freeze() {
    if (!process_ || frozen_ || !process_->running()) return;
    process_->signal(SIGSTOP);
    frozen_ = true;
}

void Engine::thaw() {
    if (!process_ || !frozen_) return;
    process_->signal(SIGCONT);
    frozen_ = false;
}

void Engine::halt() {
    if (!process_ || !process_->running()) return;
    process_->signal(SIGSTOP);
    process_->signal(SIGKILL);
}
