/*
 * Passes the link on both as fully encoded text and as a URL.
 */
#include "platform/WebLinks.h"

#include "platform/DesktopOpener.h"

namespace platform {

void DesktopWebLinks::open(const QUrl& url) {
    openWithDesktop(url.toString(QUrl::FullyEncoded), url);
}

} // namespace platform
