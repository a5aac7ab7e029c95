#pragma once
#include <QObject>
#include <QPointer>

#include <functional>

// Watches for volumes being mounted or unmounted (flag true) and the application becoming
// active (flag false). The first event starts a 1.5-second pause; events during it are dropped;
// at its end `onChange` gets the first event's flag. Main thread; watches while it lives.
class ExportWatch : public QObject {
public:
    // Runs `action` on the main thread after `ms` milliseconds, unless `owner` is gone.
    using Later = std::function<void(int ms, QObject* owner, std::function<void()> action)>;
    static constexpr int coalesceMs = 1500;

    explicit ExportWatch(std::function<void(bool volume)> onChange, Later later = {});

private:
    void event(bool volume);

    std::function<void(bool)> onChange_;
    Later later_;
    bool waiting_ = false;
};
