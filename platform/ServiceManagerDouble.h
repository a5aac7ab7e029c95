#pragma once
#include "platform/ServiceManager.h"

#include <QHash>
#include <QList>

namespace platform {

// A service manager for tests: records every request and answers from a table by verb
// ("bootstrap", "bootout", "print"); a verb without an answer gets status 0 and no output.
// Installs itself for its lifetime.
class ServiceManagerDouble final : public ServiceManager {
public:
    ServiceManagerDouble() { ServiceManagerSeam::set(this); }
    ~ServiceManagerDouble() override { ServiceManagerSeam::set(nullptr); }

    ServiceManagerAnswer launchctl(const QStringList& arguments) override {
        calls.append(arguments);
        return answers.value(arguments.value(0), ServiceManagerAnswer{0, {}});
    }

    // The requests of one verb, in order.
    QList<QStringList> callsOf(const QString& verb) const {
        QList<QStringList> out;
        for (const QStringList& c : calls)
            if (c.value(0) == verb) out.append(c);
        return out;
    }

    QList<QStringList> calls;
    QHash<QString, ServiceManagerAnswer> answers;
};

} // namespace platform
