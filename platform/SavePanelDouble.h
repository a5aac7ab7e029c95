#pragma once
#include "platform/SavePanel.h"

#include <QList>

namespace platform {

// A save panel for tests: records each request and answers at once with `answer`. Installed
// for the double's lifetime.
class SavePanelDouble final : public SavePanel {
public:
    SavePanelDouble() { SavePanelSeam::set(this); }
    ~SavePanelDouble() override { SavePanelSeam::set(nullptr); }

    void save(const Request& request, Done done) override {
        requests.append(request);
        done(answer);
    }

    std::optional<QString> answer;
    QList<Request> requests;
};

} // namespace platform
