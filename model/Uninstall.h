#pragma once
#include <QString>
#include <QStringList>

#include <optional>

// What uninstalling removes: the schedule's agents, the contents of the support folder, the
// cache folder and, where it lies in the user's own install prefix, the program itself. Export
// folders are never touched. Every step is blocking: never on the main thread.
namespace Uninstall {

// The program's own files under `prefix` (its executable, its engine folder, its resources)
// when `prefix` is the user's own install prefix, `home` + "/.local"; none for any other
// place (a system folder, a build tree), which is never moved to the trash.
std::optional<QStringList> programFiles(const QString& prefix, const QString& home);

// Removes every entry of the support folder, files and folders alike, never following a link,
// so the folder stays, empty. Only when the support folder really lies under the base folder;
// false when it does not or an entry could not be removed.
bool emptySupport();

// Unloads and removes both launch agents, empties the support folder and removes the cache
// folder. Failures are skipped: every step runs.
void removeSetup();

// Moves the installed program to the trash. False when it is not installed in the user's own
// prefix or a file could not be moved.
bool trashProgram();

} // namespace Uninstall
