#pragma once
// The in-place list model now lives with the foundation, where the archive's lists can use it
// too.
#include "foundation/InPlaceListModel.h"
