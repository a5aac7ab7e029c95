#pragma once
#include <QString>
#include <QUrl>

#include <functional>

namespace platform {

// Opens `target` (a local path or a link, as the desktop's opener takes it) with the desktop's
// opener (xdg-open), asked off the main thread, since it may wait on a handler. `done`, when
// given, learns on the main thread whether a handler took it: the opener's exit status, or true
// when it still runs after a moment. Without the opener, Qt's desktop services open `url`.
void openWithDesktop(const QString& target, const QUrl& url,
                     std::function<void(bool opened)> done = {});

} // namespace platform
