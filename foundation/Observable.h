#pragma once
#include <QObject>

#include <concepts>
#include <type_traits>

// Published properties of an observable object. Every assignment emits the object's one
// `changed()` signal, equal values included; the property's own NOTIFY signal is emitted only
// when the value differs, so a binding re-evaluates only when what it reads changed. A type
// without equality counts every assignment as a change.
namespace observable {

template <class T> bool same(const T& a, const T& b) {
    if constexpr (std::equality_comparable<T>)
        return a == b;
    else
        return false;
}

// Stores `value` and emits the signals. Returns whether the value differed.
template <class Owner, class T>
bool assign(Owner* owner, T& member, const T& value, void (Owner::*notify)()) {
    const bool differs = !same(member, value);
    member = value;
    if (differs) emit(owner->*notify)();
    emit owner->changed();
    return differs;
}

} // namespace observable

// Declares a published property: Q_PROPERTY, getter, setter, NOTIFY signal and member with its
// initial value. Leaves the class in its private section. Types with commas need an alias.
#define DOVANE_PROPERTY(Type, name, setter, init)                                                  \
    DOVANE_PROPERTY_WITH_SETTER(Type, name, setter, init, {                                        \
        observable::assign(this, name##_, value,                                                   \
                           &std::remove_pointer_t<decltype(this)>::name##Changed);                 \
    })

// The same with a setter of the class's own (it must store through observable::assign), for a
// property whose assignment has an effect of its own.
#define DOVANE_PROPERTY_OWN_SETTER(Type, name, setter, init)                                       \
    DOVANE_PROPERTY_WITH_SETTER(Type, name, setter, init, ;)

#define DOVANE_PROPERTY_WITH_SETTER(Type, name, setter, init, ...)                                 \
    Q_PROPERTY(Type name READ name WRITE setter NOTIFY name##Changed)                              \
public:                                                                                            \
    const Type& name() const {                                                                     \
        return name##_;                                                                            \
    }                                                                                              \
    void setter(const Type& value) __VA_ARGS__ Q_SIGNAL void name##Changed();                      \
                                                                                                   \
private:                                                                                           \
    Type name##_ = init;
