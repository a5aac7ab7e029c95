#pragma once
#include <QtGlobal>

#include <functional>

// Runs `work` for the indexes 0 to n - 1, taken in order by a few threads (the caller's among
// them), for file work whose time goes into waiting on the medium. Once a call answers false no
// further index is handed out. True when every call answered true.
bool forEachIndex(qsizetype n, const std::function<bool(qsizetype)>& work);

// Runs `work` for the indexes 0 to n - 1, at most `width` at once, each on a thread of its own,
// and hands each finished index to `take` on the caller's thread strictly in index order, as
// if they had run one after another. `more` is asked on the caller's thread before each index
// is handed out: once it says no, nothing more is handed out and what was is still taken. A
// false from `take` ends the taking: what finishes later is not taken. Every `work` begun has
// ended when the call returns; one that threw ends the call with its exception once the
// indexes before it are taken. A width of 1 runs everything on the caller's thread, one index
// after another. True when every index was taken and every `take` answered true.
bool inOrder(qsizetype n, int width, const std::function<void(qsizetype)>& work,
             const std::function<bool(qsizetype)>& take, const std::function<bool()>& more = {});
