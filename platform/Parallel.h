#pragma once
#include <QtGlobal>

#include <functional>

// Runs `work` for the indexes 0 to n - 1, taken in order by a few threads (the caller's among
// them), for file work whose time goes into waiting on the medium. Once a call answers false no
// further index is handed out. True when every call answered true.
bool forEachIndex(qsizetype n, const std::function<bool(qsizetype)>& work);
