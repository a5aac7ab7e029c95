#pragma once
// The engine's quick front: the runs that read a few messages (clean-check, existence and
// identity questions, and clean-content) answered from the id index, the change journal and
// the messages' own files without starting the whole engine. It answers only when everything
// it reads is in the plain form the engine itself writes and the index names the id table as it
// is now; otherwise it leaves the run to the whole engine, which gives the same answer the long
// way. Plain C++ over POSIX, so the front loads no library but the C one.
namespace QuickCheck {

// True when it answered the run (standard output and OUT written, run.lock released); false
// leaves it to the whole engine (run.lock may then already name this process, which the engine
// takes as its own).
bool answer(int argc, char** argv);

} // namespace QuickCheck
