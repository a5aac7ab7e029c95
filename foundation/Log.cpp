#include "foundation/Log.h"

#include "foundation/DebugMode.h"
#include "foundation/Files.h"
#include "foundation/Paths.h"
#include "foundation/TableReading.h"
#include "platform/Clock.h"

#include <QFile>
#include <QFileInfo>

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

QString tail(const QString& path, int lines) {
    const auto text = Tables::readUtf8(path);
    if (!text) return {};
    const QStringList all = text->split(u'\n', Qt::SkipEmptyParts);
    return all.mid(qMax<qsizetype>(0, all.size() - qMax(0, lines))).join(u'\n');
}

} // namespace Log
