#pragma once
#include <QString>

#include <optional>

// The program's user notifications (an export finished, finished with problems, failed or
// paused; no scan for some days; a new version) and the end-of-scan sound. With
// DOVANE_NOTIFY_LOG set, each becomes one line of that file instead, for automated runs.
namespace Notifier {

// DOVANE_NOTIFY_LOG when it is set and not empty.
std::optional<QString> logPath();

// Whether the desktop's notifications may be used: only by the installed program.
bool systemAvailable();

// True with a notification file; otherwise true unless the user is looking at the program.
bool worthPosting();

// Appends the line and a line feed to the notification file; nothing without one. Failures are
// dropped.
void record(const QString& line);

// Shows one notification under `id`, replacing an earlier one of the same id.
void post(const QString& id, const QString& title, const QString& body);

// Plays the end-of-scan sound; `name` is only written to the notification file.
void sound(const QString& name);

} // namespace Notifier
