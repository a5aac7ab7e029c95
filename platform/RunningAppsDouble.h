/*
 * Keeps a table of app instances per bundle identifier that a test fills through launch and
 * empties through quit, while code under test reads it through the RunningApps interface.
 * Locations are stored apart from that table, so an app can have a path without running.
 */
#pragma once
#include "platform/RunningApps.h"

#include <QHash>

namespace platform {

// Running applications as a test sets them; installed for the double's lifetime.
class RunningAppsDouble final : public RunningApps {
public:
    RunningAppsDouble() { RunningAppsSeam::set(this); }
    ~RunningAppsDouble() override { RunningAppsSeam::set(nullptr); }

    QList<RunningApp> running(const QString& bundleId) const override {
        return apps_.value(bundleId);
    }
    QString location(const QString& bundleId) const override { return locations_.value(bundleId); }
    int automationStatus(const QString& bundleId) const override {
        return apps_.value(bundleId).isEmpty() ? notRunning : status_;
    }

    void launch(const QString& bundleId, std::optional<double> launched = std::nullopt) {
        apps_[bundleId].append({bundleId, launched});
    }
    // Every instance with that identifier quits, each with its own notification.
    void quit(const QString& bundleId) {
        // The list leaves the table before the first signal, so a slot that asks running() already
        // gets an empty list; two launches give two signals.
        const auto instances = apps_.take(bundleId);
        for (qsizetype i = 0; i < instances.size(); ++i)
            emit terminated(bundleId);
    }
    void setLocation(const QString& bundleId, const QString& path) { locations_[bundleId] = path; }
    void setAutomationStatus(int status) { status_ = status; }

private:
    QHash<QString, QList<RunningApp>> apps_;
    QHash<QString, QString> locations_;
    int status_ = permitted;
};

} // namespace platform
