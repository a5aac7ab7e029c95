/*
 * Builds the system's name and version once, in the constructor, from an os-release file and
 * uname; the getters return the stored text. Missing sources lead to defaults, not errors.
 */
#include "platform/SystemInfo.h"

#include <QFile>
#include <QHash>

#include <sys/utsname.h>

namespace platform {
namespace {

// KEY=value lines; values may be quoted with " or ' and use backslash escapes.
QHash<QString, QString> readOsRelease(const QStringList& candidates) {
    QHash<QString, QString> fields;
    QFile file;
    for (const QString& path : candidates) {
        file.setFileName(path);
        // The first file that opens ends the search, so later candidates are not merged in.
        if (file.open(QIODevice::ReadOnly)) break;
    }
    if (!file.isOpen()) return fields;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        const qsizetype eq = line.indexOf(u'=');
        if (line.startsWith(u'#') || eq <= 0) continue;
        QString value = line.mid(eq + 1);
        // The length check keeps a lone quote character from counting as both the opening and the
        // closing one.
        if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
            value.back() == value.front()) {
            value = value.mid(1, value.size() - 2);
            value.replace(QStringLiteral("\\\""), QStringLiteral("\""));
            value.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        }
        fields.insert(line.left(eq), value);
    }
    return fields;
}

QString kernelRelease() {
    utsname u{};
    if (::uname(&u) != 0) return {};
    return QString::fromLocal8Bit(u.release);
}

} // namespace

LinuxSystemInfo::LinuxSystemInfo(const QStringList& osRelease) {
    const QHash<QString, QString> os = readOsRelease(osRelease);
    name_ = os.value(QStringLiteral("NAME"), QStringLiteral("Linux"));
    QString release = os.value(QStringLiteral("VERSION"));
    // VERSION_ID steps in when VERSION is absent or empty.
    if (release.isEmpty()) release = os.value(QStringLiteral("VERSION_ID"));
    const QString kernel = kernelRelease();
    QStringList parts;
    if (!release.isEmpty()) parts.append(release);
    if (!kernel.isEmpty()) parts.append(QStringLiteral("kernel ") + kernel);
    // VERSION 12 with kernel 6.1.0 gives "12, kernel 6.1.0"; a missing half drops out with its
    // comma, and with neither the version is "?".
    version_ = parts.isEmpty() ? QStringLiteral("?") : parts.join(QStringLiteral(", "));
}

QString LinuxSystemInfo::name() const {
    return name_;
}

QString LinuxSystemInfo::version() const {
    return version_;
}

} // namespace platform
