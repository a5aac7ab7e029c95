#include "model/Model.h"

#include "platform/Accessibility.h"

namespace {
constexpr int toastMs = 2000;
}

void Model::showToast(const QString& text) {
    setToast(text);
    platform::accessibility().announce(text);
    const QUuid id = QUuid::createUuid();
    toastId_ = id;
    // Only the newest toast's timer clears it, so a newer toast keeps its full time.
    timers().after(toastMs, this, [this, id] {
        if (toastId_ == id) setToast(std::nullopt);
    });
}
