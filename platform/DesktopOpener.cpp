#include "platform/DesktopOpener.h"

#include "platform/ChildProcess.h"
#include "platform/OffMain.h"

#include <QDesktopServices>
#include <QStandardPaths>

#include <optional>

namespace platform {
namespace {

// As long as the desktop's opener is given to say whether a handler took the target; one that
// is still busy by then is a handler at work.
constexpr std::chrono::milliseconds kOpenerAnswer{3000};

// Runs the desktop's opener on `target`: whether a handler took it; none without an opener.
std::optional<bool> openWithOpener(const QString& target) {
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) return std::nullopt;
    ChildProcess child({opener, {target}, std::nullopt});
    if (!child.start()) return false;
    bool busy = false;
    child.readAllOutput(kOpenerAnswer, &busy);
    child.wait();
    return busy || (!child.exitedBySignal() && child.terminationStatus() == 0);
}

} // namespace

void openWithDesktop(const QString& target, const QUrl& url, std::function<void(bool)> done) {
    offMain(
        nullptr, [target] { return openWithOpener(target); },
        [url, done = std::move(done)](std::optional<bool> opened) {
            if (!opened) opened = QDesktopServices::openUrl(url);
            if (done) done(*opened);
        });
}

} // namespace platform
