/*
 * Folds an environment variable and the desktop's animation setting into one reduce flag, from
 * which the durations are derived. Desktop changes and application activation both lead to
 * reread(), which asks decide() and signals only when the answer differs.
 */
#include "ui/theme/Motion.h"

#include "platform/Activation.h"
#include "platform/DesktopLook.h"

#include <QStringList>

Motion::Motion(platform::DesktopLook& look, platform::Activation& activation, QObject* parent)
    : QObject(parent), look_(look) {
    connect(&look_, &platform::DesktopLook::changed, this, &Motion::reread);
    connect(&activation, &platform::Activation::activated, this, [this] {
        // The refresh comes first so that reread() asks for the animation setting after it, not
        // before.
        look_.refresh();
        reread();
    });
    reread();
}

Motion* Motion::create(QQmlEngine*, QJSEngine*) {
    return new Motion(platform::desktopLook(), platform::activation());
}

bool Motion::decide(const QString& env, std::optional<bool> desktopAnimations) {
    const QString value = env.trimmed().toLower();
    static const QStringList yes{QStringLiteral("1"), QStringLiteral("true"), QStringLiteral("yes"),
                                 QStringLiteral("on")};
    static const QStringList no{QStringLiteral("0"), QStringLiteral("false"), QStringLiteral("no"),
                                QStringLiteral("off")};
    if (yes.contains(value)) return true;
    if (no.contains(value)) return false;
    // Reached when the variable is unset or reads as neither, such as "maybe". An unknown desktop
    // setting counts as animations on.
    return desktopAnimations.has_value() && !*desktopAnimations;
}

void Motion::reread() {
    const bool reduce =
        decide(qEnvironmentVariable("DOVANE_REDUCE_MOTION"), look_.animationsEnabled());
    if (reduce == reduce_) return;
    reduce_ = reduce;
    emit reduceChanged();
}
