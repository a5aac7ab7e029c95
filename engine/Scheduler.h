#pragma once
#include "engine/Sched.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// The per-user launch agent that starts "<program> --silent" on the chosen schedule. It lives
// under the user's real home folder, never under DOVANE_HOME. All calls block on the service
// manager and run on the caller's thread.
namespace Scheduler {

QString label();       // "org.pelorandix.dovane"
QString legacyLabel(); // "com.velquor.dovane", used by earlier versions
QString plistPath();   // <real home>/Library/LaunchAgents/<label>.plist
QString legacyPlistPath();
QString uid(); // the current user id in decimal

// The agent's property list for `sched`; none when the program's executable is unknown.
std::optional<QVariantMap> dictionary(Sched sched);

// Asks the service manager; its exit status, or -1 when it cannot be asked.
int launchctl(const QStringList& arguments);

// Unloads, writes and loads the agent ("off" removes it). True when it was loaded; else no
// agent file is left and `reason`, when given, says why.
bool install(Sched sched, QString* reason = nullptr);
// Unloads the agent and deletes its file; failures are ignored.
void remove();

struct Installed {
    Sched sched = Sched::off;
    bool stale = false; // the agent starts another executable than this one
};
// What is installed: a schedule only while the file exists and the agent is loaded.
Installed current();

// Moves an agent from the legacy label to the current one, or rewrites an agent that starts the
// program through /bin/sh in the direct form.
void migrateLegacy();
// Installs again an agent whose last start failed or that the manager no longer runs.
void healIfNeeded();

} // namespace Scheduler
