#pragma once
#include "platform/SavePanel.h"

#include <QList>

namespace platform {

// A save panel for tests: records each request and answers at once with `answer`, or keeps the
// panel open when `holding` is set, to be answered later with finish(). Installed for the
// double's lifetime.
class SavePanelDouble final : public SavePanel {
public:
    SavePanelDouble() { SavePanelSeam::set(this); }
    ~SavePanelDouble() override { SavePanelSeam::set(nullptr); }

    void save(const Request& request, Done done) override {
        requests.append(request);
        if (holding)
            open.append(std::move(done));
        else
            done(answer);
    }

    // Answers the oldest open panel; false when none is open.
    bool finish(const std::optional<QString>& chosen) {
        if (open.isEmpty()) return false;
        open.takeFirst()(chosen);
        return true;
    }

    std::optional<QString> answer;
    bool holding = false;
    QList<Request> requests;
    QList<Done> open;
};

} // namespace platform
