#include "foundation/Log.h"

#include "base/RegularFile.h"
#include "foundation/DebugMode.h"
#include "foundation/Files.h"
#include "foundation/Paths.h"
#include "foundation/TableReading.h"
#include "platform/Clock.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <algorithm>

#include <mutex>

namespace Log {
namespace {

constexpr qint64 kRotateAbove = 2'000'000;

// The one serial writer: size check, rotation and append happen under it. Nothing done while
// holding it may log or ask for debug mode.
std::mutex writer;

void rotateIfFull() {
    const QFileInfo current(Paths::appLog());
    if (!current.exists() || current.size() <= kRotateAbove) return;
    const QString previous = Paths::appLog() + QStringLiteral(".1");
    QFile::remove(previous);
    QFile::rename(Paths::appLog(), previous);
}

} // namespace

void write(const QString& level, const QString& message) {
    QString text = message;
    text.replace(u'\n', u' ');
    const QByteArray line =
        (platform::clock().now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
         QStringLiteral("  app  ") + level + QStringLiteral("  ") + text + u'\n')
            .toUtf8();
    std::lock_guard lock(writer);
    Paths::ensure();
    rotateIfFull();
    Files::append(Paths::appLog(), line);
}

void i(const QString& message) {
    write(QStringLiteral("I"), message);
}

void d(const QString& message) {
    if (DebugMode::on()) write(QStringLiteral("D"), message);
}

std::optional<QString> tailText(const QString& path, qint64 maxBytes) {
    RegularFile::Contents::Status status;
    const int fd = RegularFile::open(QFile::encodeName(path).toStdString(), status);
    if (fd < 0) return std::nullopt;
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    const qint64 start = std::max<qint64>(0, file.size() - maxBytes);
    // From the byte before, so a line that starts right at `start` is seen to be whole.
    const qint64 from = std::max<qint64>(0, start - 1);
    if (!file.seek(from)) return std::nullopt;
    QByteArray bytes = file.read(maxBytes + (start - from));
    // A read that starts inside a line begins after its end.
    if (start > 0) {
        const qsizetype lineEnd = bytes.indexOf('\n');
        bytes.remove(0, lineEnd < 0 ? bytes.size() : lineEnd + 1);
    }
    return Tables::strictUtf8(bytes);
}

QString tail(const QString& path, int lines) {
    const auto text = tailText(path);
    if (!text) return {};
    const QStringList all = text->split(u'\n', Qt::SkipEmptyParts);
    return all.mid(qMax<qsizetype>(0, all.size() - qMax(0, lines))).join(u'\n');
}

} // namespace Log
