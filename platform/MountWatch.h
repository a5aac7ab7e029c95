#pragma once
#include "platform/Injectable.h"

#include <QObject>

class QSocketNotifier;

namespace platform {

// Volumes being mounted or unmounted; `changed` arrives on the main thread.
class MountWatch : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void changed();
};

// The kernel flags /proc/self/mountinfo when the mount table changes; the table is read again
// and a change is reported only when its text differs. No table: no events.
class MountInfoWatch final : public MountWatch {
    Q_OBJECT
public:
    explicit MountInfoWatch(const QString& path = QStringLiteral("/proc/self/mountinfo"));
    ~MountInfoWatch() override;

private:
    void flagged();
    QByteArray readTable();

    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    QByteArray table_;
};

using MountWatchSeam = Injectable<MountWatch, MountInfoWatch>;
inline MountWatch& mountWatch() {
    return MountWatchSeam::get();
}

} // namespace platform
