#pragma once
#include <QString>

// The counted keep-awake request of long jobs: the system is kept from idle sleep while at
// least one job that called begin() has not yet called end(). Main thread only.
namespace Awake {

// One more request. The first one begins the activity under its own reason; overlapping jobs
// only raise the count.
void begin(const QString& reason);
// One request fewer; the activity ends when none is left. An end() too many does nothing.
void end();
// True while an activity is held.
bool active();

} // namespace Awake
