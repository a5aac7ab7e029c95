#pragma once
// How a test shows that a reader's memory follows what it keeps, never the size of its file: a
// huge record made in moments, read by a child whose address space is capped.
#include <QByteArray>
#include <QString>

#include <functional>

namespace testing_support {

// `bytes` of the rows `line(0)` to `line(99'999)`, over and over, written to `path`. Fails the
// test when it cannot be written.
void writeRows(const QString& path, qint64 bytes, const std::function<QByteArray(int)>& line);

// The address space this process maps now, in bytes; 0 when it cannot be told.
qint64 addressSpace();

// Caps the address space of this process (RLIMIT_AS) at `bytes`. Only a system call, so a child
// may call it between fork and exec.
void limitAddressSpace(qint64 bytes);

} // namespace testing_support
