#pragma once
#include "platform/Alerts.h"

#include <QList>

#include <deque>

namespace platform {

// Scripted alerts for tests: records every alert shown and answers with the next scripted
// answer at once, or keeps the alert open (pending) when none is scripted, to be answered
// later with answer(). An open alert that is reworded shows its new words in `shown`.
// Installed for its lifetime.
class AlertsDouble final : public Alerts {
public:
    AlertsDouble() { AlertsSeam::set(this); }
    ~AlertsDouble() override { AlertsSeam::set(nullptr); }

    void show(const Alert& alert, Done done) override {
        (void)showRewordable(alert, std::move(done));
    }
    Reword showRewordable(const Alert& alert, Done done) override {
        shown.append(alert);
        if (script.empty()) {
            const qsizetype at = shown.size() - 1;
            pending.push_back({at, std::move(done)});
            return [this, at](const Alert& words) {
                for (const Open& open : pending)
                    if (open.at == at) {
                        shown[at].title = words.title;
                        shown[at].text = words.text;
                        shown[at].buttons = words.buttons;
                        ++reworded;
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
        qsizetype at; // in `shown`
        Done done;
    };
    std::deque<AlertAnswer> script;
    QList<Alert> shown;
    std::deque<Open> pending;
    int reworded = 0; // open alerts given new words
};

} // namespace platform
