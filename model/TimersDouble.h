#pragma once
#include "platform/TimersDouble.h"
