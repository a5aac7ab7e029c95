#pragma once
#include "platform/OpenPanel.h"

#include <QList>
#include <QStringList>

namespace platform {

// A panel for tests: records each message and answers at once with `answer`. Installed for
// the double's lifetime.
class OpenPanelDouble final : public OpenPanel {
public:
    OpenPanelDouble() { OpenPanelSeam::set(this); }
    ~OpenPanelDouble() override { OpenPanelSeam::set(nullptr); }

    void choose(const Request& request, Done done) override {
        messages.append(request.message);
        requests.append(request);
        done(answer);
    }

    std::optional<QString> answer;
    QStringList messages;
    QList<Request> requests;
};

} // namespace platform
