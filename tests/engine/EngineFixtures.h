#pragma once
// Shared pieces of the engine tests: a signal recorder, scoped environment values, running a
// child to its end, waiting for a condition while the event loop runs, and run.lock as the
// stand-in writes it.
#include "foundation/Paths.h"
#include "foundation/TableReading.h"
#include "platform/ChildProcess.h"
#include "platform/SignalSender.h"
#include "tests/support/EventWait.h"

#include <QDir>
#include <QMutex>
#include <QSet>
#include <QStringList>

#include <cstdlib>
#include <optional>
#include <utility>

// Records every real signal (not the existence test) and passes it on, except those it is
// told to drop. Installed for its lifetime.
class RecordingSignals final : public platform::SignalSender {
public:
    explicit RecordingSignals(QSet<int> dropped = {}) : dropped_(std::move(dropped)) {
        platform::SignalSenderSeam::set(this);
    }
    ~RecordingSignals() override { platform::SignalSenderSeam::set(nullptr); }

    int send(qint64 pid, int signal) override {
        if (signal != 0) {
            QMutexLocker lock(&mutex_);
            sent_.append({pid, signal});
            if (dropped_.contains(signal)) return 0;
        }
        return real_.send(pid, signal);
    }
    QList<std::pair<qint64, int>> sent() const {
        QMutexLocker lock(&mutex_);
        return sent_;
    }
    QList<int> signalsTo(qint64 pid) const {
        QList<int> out;
        for (const auto& [to, signal] : sent())
            if (to == pid) out.append(signal);
        return out;
    }

private:
    platform::PosixSignalSender real_;
    const QSet<int> dropped_;
    mutable QMutex mutex_;
    QList<std::pair<qint64, int>> sent_;
};

// Sets an environment variable for its lifetime; the child processes started meanwhile see it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value) : name_(name) {
        if (qEnvironmentVariableIsSet(name)) old_ = qgetenv(name);
        qputenv(name, value);
    }
    ~ScopedEnv() {
        if (old_)
            qputenv(name_, *old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    std::optional<QByteArray> old_;
};

// Points TMPDIR at a fresh folder for its lifetime: the engine's request and report files go
// there, and `leftovers()` lists what was not removed.
class ScopedTempDir {
public:
    explicit ScopedTempDir(const QString& path) : path_(path), env_("TMPDIR", path.toUtf8()) {
        QDir().mkpath(path_);
    }
    QStringList leftovers() const {
        return QDir(path_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

private:
    QString path_;
    ScopedEnv env_;
};

// How a child process ended, after its whole output was read.
struct Finished {
    QByteArray output;
    int status = -1;
    bool bySignal = false;
};

inline Finished runToEnd(const platform::ProcessSpec& spec) {
    platform::ChildProcess child(spec);
    Finished f;
    if (!child.start()) return f;
    f.output = child.readAllOutput();
    child.wait();
    f.status = child.terminationStatus();
    f.bySignal = child.exitedBySignal();
    return f;
}

using testing_support::waitUntil;

// run.lock's fields, or empty when there is none.
inline QStringList runLockFields() {
    const auto text = Tables::readUtf8(Paths::runLock());
    return text ? text->trimmed().split(u'\t') : QStringList();
}

// Waits until the stand-in has written run.lock; its engine pid, or 0.
inline qint64 waitForRunLock() {
    qint64 pid = 0;
    waitUntil([&] {
        pid = runLockFields().value(0).toLongLong();
        return pid > 0;
    });
    return pid;
}
