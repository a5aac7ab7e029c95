#pragma once
#include "platform/WebLinks.h"

#include <QList>

namespace platform {

// Records every link that would have been opened; installed for its lifetime.
class WebLinksDouble final : public WebLinks {
public:
    WebLinksDouble() { WebLinksSeam::set(this); }
    ~WebLinksDouble() override { WebLinksSeam::set(nullptr); }

    void open(const QUrl& url) override { opened.append(url); }

    QList<QUrl> opened;
};

} // namespace platform
