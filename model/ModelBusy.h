#pragma once

class Model;

// Whether the application model runs a job of its own (a run step, or free space working),
// leaving out its mark of an open restore: a stopped restore may go on while only that mark is
// set, since it stays set until the restore is closed.
bool busyBesidesRestore(const Model& model);

// Lets the one restore controller ask the model whether it is busy and mark it while a restore
// is open; the model that was created last is the one asked.
void linkRestore(Model& model);
