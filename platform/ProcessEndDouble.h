#pragma once
#include "platform/ProcessEnd.h"

#include <QList>

namespace platform {

// Records the statuses the program would have ended with, and goes on. Installed for its
// lifetime.
class ProcessEndDouble final : public ProcessEnd {
public:
    ProcessEndDouble() { ProcessEndSeam::set(this); }
    ~ProcessEndDouble() override { ProcessEndSeam::set(nullptr); }

    void now(int status) override { ended.append(status); }

    QList<int> ended;
};

} // namespace platform
