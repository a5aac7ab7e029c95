#pragma once
#include "platform/Injectable.h"

#include <QUrl>

namespace platform {

// Opening a web or mail link in the user's default browser or mail program. Returns at once.
class WebLinks {
public:
    virtual ~WebLinks() = default;
    virtual void open(const QUrl& url) = 0;
};

// The desktop's handler for the link's scheme, through the desktop's opener off the main thread.
class DesktopWebLinks final : public WebLinks {
public:
    void open(const QUrl& url) override;
};

using WebLinksSeam = Injectable<WebLinks, DesktopWebLinks>;
inline WebLinks& webLinks() {
    return WebLinksSeam::get();
}

} // namespace platform
