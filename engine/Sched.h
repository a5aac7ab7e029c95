#pragma once
#include <QString>

#include <array>
#include <optional>

// The schedule of the automatic labeling run, stored as its raw value.
enum class Sched { off, m15, h1, h3, fri };

inline constexpr std::array<Sched, 5> allScheds{Sched::off, Sched::m15, Sched::h1, Sched::h3,
                                                Sched::fri};

// "off", "m15", "h1", "h3", "fri".
QString rawValue(Sched sched);
// The schedule of a raw value compared exactly; none for any other text.
std::optional<Sched> schedFromRaw(const QString& raw);
// Its text key: "sch." followed by the raw value.
QString key(Sched sched);
