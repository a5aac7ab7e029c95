#pragma once
// The published properties now live with the foundation, where the free-space controller can
// use them too.
#include "foundation/Observable.h"
