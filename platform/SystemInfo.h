#pragma once
#include "platform/Injectable.h"

#include <QString>
#include <QStringList>

namespace platform {

// What the operating system says about itself, for the log's start line.
class SystemInfo {
public:
    virtual ~SystemInfo() = default;
    virtual QString name() const = 0;    // the system's product name, e.g. "Debian GNU/Linux"
    virtual QString version() const = 0; // its version as the system reports it
};

// os-release (NAME, VERSION or VERSION_ID) and the kernel release from uname.
class LinuxSystemInfo final : public SystemInfo {
public:
    // The first of `osRelease` that can be read is taken.
    explicit LinuxSystemInfo(const QStringList& osRelease = {
                                 QStringLiteral("/etc/os-release"),
                                 QStringLiteral("/usr/lib/os-release")});
    QString name() const override;
    QString version() const override;

private:
    QString name_;
    QString version_;
};

using SystemInfoSeam = Injectable<SystemInfo, LinuxSystemInfo>;
inline SystemInfo& systemInfo() {
    return SystemInfoSeam::get();
}

} // namespace platform
