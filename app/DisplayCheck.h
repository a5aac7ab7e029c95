#pragma once
#include <QByteArray>
#include <QProcessEnvironment>
#include <QStringList>

#include <optional>

// Whether the window can open at all, asked before the graphical application starts, so a
// session without a display gets one clear line instead of the toolkit's abort.
namespace DisplayCheck {

// The line to print when the display platform the toolkit would choose has no display to
// connect to; none when it has one, or when another platform (offscreen, say) is asked for.
std::optional<QByteArray> missing(const QProcessEnvironment& environment,
                                  const QStringList& arguments);

} // namespace DisplayCheck
