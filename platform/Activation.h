#pragma once
#include "platform/Injectable.h"

#include <QObject>

namespace platform {

// The application becoming the active one; `activated` arrives on the main thread.
class Activation : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void activated();
};

// The graphical application's state turning active; no graphical application: no events.
class GuiActivation final : public Activation {
    Q_OBJECT
public:
    GuiActivation();
};

using ActivationSeam = Injectable<Activation, GuiActivation>;
inline Activation& activation() {
    return ActivationSeam::get();
}

} // namespace platform
