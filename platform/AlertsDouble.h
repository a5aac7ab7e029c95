#pragma once
#include "platform/Alerts.h"

#include <QList>

#include <deque>

namespace platform {

// Scripted alerts for tests: records every alert shown and answers with the next scripted
// answer at once, or keeps the alert open (pending) when none is scripted, to be answered
// later with answer(). Installed for its lifetime.
class AlertsDouble final : public Alerts {
public:
    AlertsDouble() { AlertsSeam::set(this); }
    ~AlertsDouble() override { AlertsSeam::set(nullptr); }

    void show(const Alert& alert, Done done) override {
        shown.append(alert);
        if (script.empty()) {
            pending.push_back(std::move(done));
            return;
        }
        const AlertAnswer next = script.front();
        script.pop_front();
        done(next);
    }

    // Answers the oldest open alert; false when none is open.
    bool answer(const AlertAnswer& a) {
        if (pending.empty()) return false;
        Done done = std::move(pending.front());
        pending.pop_front();
        done(a);
        return true;
    }

    std::deque<AlertAnswer> script;
    QList<Alert> shown;
    std::deque<Done> pending;
};

} // namespace platform
