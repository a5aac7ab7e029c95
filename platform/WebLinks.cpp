#include "platform/WebLinks.h"

#include <QDesktopServices>

namespace platform {

void DesktopWebLinks::open(const QUrl& url) {
    QDesktopServices::openUrl(url);
}

} // namespace platform
