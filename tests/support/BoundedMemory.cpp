/*
 * Writes huge files from one repeated block, and measures and caps this process's address space,
 * so a test can set a limit relative to what is already mapped.
 */
#include "tests/support/BoundedMemory.h"

#include <gtest/gtest.h>

#include <QFile>

#include <sys/resource.h>
#include <unistd.h>

namespace testing_support {

void writeRows(const QString& path, qint64 bytes, const std::function<QByteArray(int)>& line) {
    QByteArray block;
    for (int i = 0; i < 100'000; ++i)
        block += line(i);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    // Whole blocks are written, so the file can end up to one block past the size asked for.
    for (qint64 written = 0; written < bytes; written += block.size())
        ASSERT_EQ(file.write(block), block.size());
}

qint64 addressSpace() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    // The first field is the total mapped size in pages.
    return statm.readLine().split(' ').value(0).toLongLong() * ::sysconf(_SC_PAGESIZE);
}

void limitAddressSpace(qint64 bytes) {
    const rlimit bound{rlim_t(bytes), rlim_t(bytes)};
    ::setrlimit(RLIMIT_AS, &bound);
}

} // namespace testing_support
