#pragma once
// The timers now live with the platform layer, where the archive model can use them too.
#include "platform/Timers.h"
