#pragma once
// The process's peak resident size around one piece of work, for the memory benchmarks: the
// peak is reset just before the work (/proc/self/clear_refs), then read from /proc/self/status.
#include <QByteArray>
#include <QFile>

#include <benchmark/benchmark.h>

#include <functional>

namespace bench_memory {

// A size field of /proc/self/status ("VmRSS:", "VmHWM:") in kB; -1 when it cannot be read.
inline qint64 statusKb(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ')[0].toLongLong();
    return -1;
}

// Runs `work` once per iteration with the peak resident size reset before it: "peak_MB" is the
// peak during the work, "grown_MB" how far it rose above the resident size before it.
inline void measure(benchmark::State& state, const std::function<void()>& work) {
    for (auto _ : state) {
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1) {
            state.SkipWithError("the peak resident size cannot be reset here");
            return;
        }
        reset.close();
        const qint64 before = statusKb("VmRSS:");
        work();
        const qint64 peak = statusKb("VmHWM:");
        state.counters["peak_MB"] = double(peak) / 1024.0;
        state.counters["grown_MB"] = double(peak - before) / 1024.0;
    }
}

} // namespace bench_memory
