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
        (void)showWithdrawable(alert, std::move(done));
    }
    Withdraw showWithdrawable(const Alert& alert, Done done) override {
        shown.append(alert);
        if (script.empty()) {
            const int id = ++lastId_;
            pending.push_back({id, std::move(done)});
            return [this, id] {
                for (auto it = pending.begin(); it != pending.end(); ++it)
                    if (it->id == id) {
                        Done taken = std::move(it->done);
                        pending.erase(it);
                        ++withdrawn;
                        taken({});
                        return;
                    }
            };
        }
        const AlertAnswer next = script.front();
        script.pop_front();
        done(next);
        return {};
    }

    // Answers the oldest open alert; false when none is open.
    bool answer(const AlertAnswer& a) {
        if (pending.empty()) return false;
        Done done = std::move(pending.front().done);
        pending.pop_front();
        done(a);
        return true;
    }

    struct Open {
        int id;
        Done done;
    };
    std::deque<AlertAnswer> script;
    QList<Alert> shown;
    std::deque<Open> pending;
    int withdrawn = 0; // alerts taken back while open

private:
    int lastId_ = 0;
};

} // namespace platform
