#pragma once
#include <QString>

// Where copies of messages lie while they pass between this program and the mail client: the
// client's copies of sampled messages compared with the exported files, and the exported files
// a restore imports. A folder of their own inside the support folder, which only the user can
// enter. A run killed before it removed its copies leaves them there, and the next start of the
// program sweeps them, so no message stays behind in a temporary folder.
namespace SampleCopies {

// "<support folder>samples/".
QString folder();

// A new empty folder "<folder()><UUID>/" with mode 0700; empty when it could not be made.
QString make();

// Removes a folder make() named, with everything in it (links removed, never followed); any
// other path is refused. True when nothing is left at it.
bool remove(const QString& path);

// Removes every folder make() named that is older than this call: what killed checks left.
// Only while this program holds its single-instance lock, so no other instance is sampling.
void sweep();

} // namespace SampleCopies
