#pragma once
#include <QString>

#include <memory>

namespace platform {

// One held inhibitor of the system's sleep; destroying it releases it.
class Inhibition {
public:
    virtual ~Inhibition() = default;
};

// Asks logind for an inhibitor (Inhibit(what, "Dovane", why, mode)) on the bus connection named
// `busName` (empty: the system bus). The call runs off the calling thread, so it never blocks;
// the hold keeps the descriptor logind returns from the moment it arrives on the main thread
// until the hold is destroyed (a descriptor arriving after that is closed at once). No bus or a
// refusal: a hold that does nothing. Never null.
std::unique_ptr<Inhibition> logindInhibit(const QString& busName, const QString& what,
                                          const QString& why, const QString& mode);

} // namespace platform
