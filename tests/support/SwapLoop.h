// Two entries of the file system trading places as fast as they can, on a thread of their own,
// for as long as the object lives: the race a reader that checks a path and then opens it by
// name loses.
#pragma once

#include <atomic>
#include <fcntl.h>
#include <stdio.h>
#include <string>
#include <thread>

namespace testing_support {

class SwapLoop {
public:
    SwapLoop(std::string a, std::string b)
        : a_(std::move(a)), b_(std::move(b)), thread_([this] {
              while (!stop_)
                  if (::renameat2(AT_FDCWD, a_.c_str(), AT_FDCWD, b_.c_str(), RENAME_EXCHANGE) == 0)
                      ++swaps_;
          }) {}
    ~SwapLoop() { stop(); }
    SwapLoop(const SwapLoop&) = delete;
    SwapLoop& operator=(const SwapLoop&) = delete;

    // Ends the swapping; the swaps made so far.
    long stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        return swaps_;
    }

private:
    std::string a_, b_;
    std::atomic<bool> stop_{false};
    std::atomic<long> swaps_{0};
    std::thread thread_;
};

} // namespace testing_support
