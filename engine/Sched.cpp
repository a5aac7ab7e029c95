/*
 * Maps schedules to their raw words and back, with the words written only in rawValue.
 */
#include "engine/Sched.h"

QString rawValue(Sched sched) {
    switch (sched) {
    case Sched::off:
        return QStringLiteral("off");
    case Sched::m15:
        return QStringLiteral("m15");
    case Sched::h1:
        return QStringLiteral("h1");
    case Sched::h3:
        return QStringLiteral("h3");
    case Sched::fri:
        return QStringLiteral("fri");
    }
    return {};
}

std::optional<Sched> schedFromRaw(const QString& raw) {
    // Searching through rawValue keeps both directions in step; a new schedule is found only once
    // allScheds holds it too.
    for (Sched s : allScheds)
        if (rawValue(s) == raw) return s;
    return std::nullopt;
}

QString key(Sched sched) {
    return QStringLiteral("sch.") + rawValue(sched);
}
