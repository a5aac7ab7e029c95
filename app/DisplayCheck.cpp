/*
 * Decides from the arguments and three environment variables whether a display is needed but not
 * set, and returns the error line in that case.
 */
#include "app/DisplayCheck.h"

namespace DisplayCheck {

std::optional<QByteArray> missing(const QProcessEnvironment& environment,
                                  const QStringList& arguments) {
    if (arguments.contains(QStringLiteral("-platform"))) return std::nullopt;
    const QString platform = environment.value(QStringLiteral("QT_QPA_PLATFORM"));
    const bool x11 = !environment.value(QStringLiteral("DISPLAY")).isEmpty();
    const bool wayland = !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
    // Platforms are tried in the order given ("wayland;xcb"); any other one needs no display.
    bool needsDisplay = platform.isEmpty();
    // A single name of another kind settles it: "wayland;offscreen" returns none at its second
    // name, even with both display variables empty. Only a list made up wholly of xcb and wayland
    // names, or an unset variable, goes on to the display test.
    for (const QString& name : platform.split(u';', Qt::SkipEmptyParts)) {
        if (!name.startsWith(QLatin1String("xcb")) && !name.startsWith(QLatin1String("wayland")))
            return std::nullopt;
        needsDisplay = true;
    }
    if (!needsDisplay || x11 || wayland) return std::nullopt;
    return QByteArrayLiteral("no display: set DISPLAY or WAYLAND_DISPLAY\n");
}

} // namespace DisplayCheck
