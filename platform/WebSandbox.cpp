/*
 * The process's environment is the only state these functions share: one call edits the variables,
 * another sets one, and the last reads them back together with the effective user.
 */
#include "platform/WebSandbox.h"

#include <QByteArrayList>
#include <QtGlobal>

#include <unistd.h>

namespace platform {
namespace {

const char* const kDisable = "QTWEBENGINE_DISABLE_SANDBOX";
const char* const kFlags = "QTWEBENGINE_CHROMIUM_FLAGS";

bool superuser() {
    return ::geteuid() == 0;
}

} // namespace

void keepWebSandbox() {
    qunsetenv(kDisable);
    QByteArrayList kept;
    // Splitting an unset variable or doubled spaces gives empty pieces, which are dropped;
    // "--no-sandbox --disable-gpu" leaves "--disable-gpu".
    for (const QByteArray& flag : qgetenv(kFlags).split(' '))
        if (!flag.isEmpty() && !flag.contains("sandbox")) kept.append(flag);
    if (kept.isEmpty())
        qunsetenv(kFlags);
    else
        qputenv(kFlags, kept.join(' '));
}

void allowWebTestsAsRoot() {
    if (superuser()) qputenv(kDisable, "1");
}

bool webViewsCanRun() {
    return !superuser() || qgetenv(kDisable) == "1";
}

} // namespace platform
