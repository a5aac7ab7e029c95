#pragma once
#include "platform/Alerts.h"

// Alerts at a terminal: each question is printed, then answered at once, with the confirm button
// (and the field's expected text, which its placeholder shows) or with cancel.
class ConsoleAlerts final : public platform::Alerts {
public:
    explicit ConsoleAlerts(bool yes) : yes_(yes) { platform::AlertsSeam::set(this); }
    ~ConsoleAlerts() override { platform::AlertsSeam::set(nullptr); }
    ConsoleAlerts(const ConsoleAlerts&) = delete;
    ConsoleAlerts& operator=(const ConsoleAlerts&) = delete;

    void show(const platform::Alert& alert, Done done) override;

private:
    bool yes_;
};
