#pragma once
#include "platform/Injectable.h"

namespace platform {

// Ending the program at once, skipping the usual way out: no quit question, no closing line in
// the log, no settings written on the way (after an uninstall nothing may be left behind).
class ProcessEnd {
public:
    virtual ~ProcessEnd() = default;
    virtual void now(int status) = 0;
};

class ImmediateEnd final : public ProcessEnd {
public:
    [[noreturn]] void now(int status) override;
};

using ProcessEndSeam = Injectable<ProcessEnd, ImmediateEnd>;
inline ProcessEnd& processEnd() {
    return ProcessEndSeam::get();
}

} // namespace platform
