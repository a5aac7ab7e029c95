#pragma once
#include <QThread>
#include <QThreadPool>

#include <functional>

// A queue of jobs run one after another, in the order given, on one thread of its own (never a
// shared pool). Destroying the queue drops the jobs not yet started and waits for the running
// one.
class SerialQueue {
public:
    explicit SerialQueue(QThread::Priority priority = QThread::InheritPriority);
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void run(std::function<void()> job);

private:
    QThreadPool pool_;
};
