#pragma once
#include <atomic>

namespace platform {

// One process-wide implementation of a platform interface, replaceable by a test double.
// `Default` is the Linux implementation, created on first use.
template <class Interface, class Default> class Injectable {
public:
    static Interface& get() {
        if (Interface* o = override_.load(std::memory_order_acquire)) return *o;
        static Default instance;
        return instance;
    }
    // nullptr restores the Linux implementation. The caller keeps the double alive while set.
    static void set(Interface* replacement) {
        override_.store(replacement, std::memory_order_release);
    }

private:
    static inline std::atomic<Interface*> override_{nullptr};
};

} // namespace platform
