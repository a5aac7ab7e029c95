#pragma once
#include "platform/Injectable.h"

#include <QByteArray>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace platform {

// Facts about other processes from the system's ps tool (start time, command line).
class ProcessTable {
public:
    virtual ~ProcessTable() = default;
    // ps's standard output for these arguments; none when ps cannot run, exits non-zero or
    // takes longer than 10 seconds.
    virtual std::optional<QByteArray> ps(const QStringList& arguments) = 0;
};

// procps with LC_ALL=C and TZ=UTC, so that start-time texts written by one process compare
// equal in another whatever their locale and zone.
class ProcpsTable final : public ProcessTable {
public:
    std::optional<QByteArray> ps(const QStringList& arguments) override;
};

// The process has exited and only waits to be reaped (state Z or X in /proc): it runs no more
// and holds nothing. False when its state cannot be read.
bool isZombie(qint64 pid);

using ProcessTableSeam = Injectable<ProcessTable, ProcpsTable>;
inline ProcessTable& processTable() {
    return ProcessTableSeam::get();
}

} // namespace platform
