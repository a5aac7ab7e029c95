#pragma once
#include <QObject>

#include <functional>

// Calls back on the main thread whenever the mail client quits, until the watch is destroyed.
class OutlookWatch {
public:
    explicit OutlookWatch(std::function<void()> onQuit);
    ~OutlookWatch();
    OutlookWatch(const OutlookWatch&) = delete;
    OutlookWatch& operator=(const OutlookWatch&) = delete;

private:
    QMetaObject::Connection token_;
};
