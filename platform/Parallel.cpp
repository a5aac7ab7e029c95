#include "platform/Parallel.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr unsigned kMaxThreads = 8;

} // namespace

bool forEachIndex(qsizetype n, const std::function<bool(qsizetype)>& work) {
    std::atomic<qsizetype> next{0};
    std::atomic<bool> whole{true};
    auto run = [&] {
        for (qsizetype i; whole.load() && (i = next.fetch_add(1)) < n;)
            if (!work(i)) whole = false;
    };
    const qsizetype threads = std::min<qsizetype>(
        std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, kMaxThreads), n);
    std::vector<std::thread> helpers;
    for (qsizetype t = 1; t < threads; ++t)
        helpers.emplace_back(run);
    run();
    for (std::thread& t : helpers)
        t.join();
    return whole;
}
