/*
 * Keeps jobs in order by giving a private pool a single thread.
 */
#include "archive/SerialQueue.h"

SerialQueue::SerialQueue(QThread::Priority priority) {
    pool_.setMaxThreadCount(1);
    pool_.setThreadPriority(priority);
}

SerialQueue::~SerialQueue() {
    // Cleared first, or the wait would run every queued job.
    pool_.clear();
    pool_.waitForDone();
}

void SerialQueue::run(std::function<void()> job) {
    pool_.start(std::move(job));
}
