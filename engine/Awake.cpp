/*
 * Keeps one platform hold for any number of overlapping jobs: a counter tracks them, and the hold
 * is dropped when the last one ends.
 */
#include "engine/Awake.h"

#include "platform/KeepAwake.h"

#include <memory>

namespace Awake {
namespace {

int count = 0;
std::unique_ptr<platform::KeepAwake::Hold> token;

} // namespace

void begin(const QString& reason) {
    ++count;
    if (token) return;
    token = platform::keepAwake().begin(reason);
}

void end() {
    if (count > 1) {
        --count;
        return;
    }
    count = 0;
    token.reset();
}

bool active() {
    return token != nullptr;
}

} // namespace Awake
