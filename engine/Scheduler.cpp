/*
 * Manages the per-user agent that starts the program with --silent on a schedule. install builds
 * the description, unloads the loaded agent, writes the property list and loads it, in that order;
 * current compares that file with this program and asks the service manager whether the agent is
 * loaded. migrateLegacy and healIfNeeded work out a schedule from what is installed and, unless it
 * is off, hand it back to install. The file and the service manager hold all the state, so nothing
 * is cached between calls.
 */
#include "engine/Scheduler.h"

#include "foundation/Files.h"
#include "foundation/TableReading.h"
#include "platform/HomeFolder.h"
#include "platform/Install.h"
#include "platform/PropertyList.h"
#include "platform/ServiceManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace Scheduler {
namespace {

// The program runs outside a bundle, so the agent names the fallback identifier.
const QString kBundleIdentifier = QStringLiteral("org.pelorandix.dovane.app");

QString agentPath(const QString& agentLabel) {
    return platform::realHome() + QStringLiteral("/Library/LaunchAgents/") + agentLabel +
           QStringLiteral(".plist");
}

// The service manager's name for an agent in the user's login session: uid 501 gives "gui/501/"
// and the label.
QString target(const QString& agentLabel) {
    return QStringLiteral("gui/") + uid() + u'/' + agentLabel;
}

// The agent is not started from this program's working directory, so a relative path is refused
// and install then fails with a reason.
std::optional<QString> executablePath() {
    const QString path = platform::programExecutable();
    if (!QFileInfo(path).isAbsolute()) return std::nullopt;
    return path;
}

// Reads back what dictionary writes: 10800 seconds is h3 and 3600 is h1, while any other interval,
// 900 or 1800 alike, counts as m15. A calendar entry is taken as fri without a look at its day or
// hour.
Sched scheduleOf(const QVariantMap& agent) {
    if (const auto seconds =
            platform::PropertyList::integer(agent.value(QStringLiteral("StartInterval")))) {
        if (*seconds == 10800) return Sched::h3;
        if (*seconds == 3600) return Sched::h1;
        return Sched::m15;
    }
    if (agent.contains(QStringLiteral("StartCalendarInterval"))) return Sched::fri;
    return Sched::off;
}

QStringList programArguments(const QVariantMap& agent) {
    return platform::PropertyList::strings(agent.value(QStringLiteral("ProgramArguments")))
        .value_or(QStringList());
}

// The program an agent starts: its first argument, or the last one when a shell starts it.
std::optional<QString> programOf(const QVariantMap& agent) {
    const QStringList arguments = programArguments(agent);
    if (arguments.isEmpty()) return std::nullopt;
    // In the shell form the program's path comes last; in the direct form it comes first, with
    // --silent after it.
    if (arguments.first() == QLatin1String("/bin/sh")) return arguments.last();
    return arguments.first();
}

void bootout(const QString& agentLabel) {
    // The status is dropped because bootout also fails when no such agent is loaded, and callers
    // go on either way.
    launchctl({QStringLiteral("bootout"), target(agentLabel)});
}

} // namespace

QString label() {
    return QStringLiteral("org.pelorandix.dovane");
}
QString legacyLabel() {
    return QStringLiteral("com.velquor.dovane");
}
QString plistPath() {
    return agentPath(label());
}
QString legacyPlistPath() {
    return agentPath(legacyLabel());
}
QString uid() {
    return QString::number(::getuid());
}

std::optional<QVariantMap> dictionary(Sched sched) {
    const auto executable = executablePath();
    if (!executable) return std::nullopt;
    QVariantMap agent{
        {QStringLiteral("Label"), label()},
        {QStringLiteral("ProgramArguments"), QVariantList{*executable, QStringLiteral("--silent")}},
        {QStringLiteral("AssociatedBundleIdentifiers"), QVariantList{kBundleIdentifier}},
        {QStringLiteral("RunAtLoad"), false},
        {QStringLiteral("ProcessType"), QStringLiteral("Background")},
    };
    // off adds no trigger key, and scheduleOf reads such an agent back as off. install handles off
    // before it gets here.
    switch (sched) {
    case Sched::off:
        break;
    case Sched::m15:
        agent.insert(QStringLiteral("StartInterval"), qlonglong(900));
        break;
    case Sched::h1:
        agent.insert(QStringLiteral("StartInterval"), qlonglong(3600));
        break;
    case Sched::h3:
        agent.insert(QStringLiteral("StartInterval"), qlonglong(10800));
        break;
    case Sched::fri:
        // Weekday 5 is Friday, so this agent starts once a week at 11:00 local time.
        agent.insert(QStringLiteral("StartCalendarInterval"),
                     QVariantMap{{QStringLiteral("Weekday"), qlonglong(5)},
                                 {QStringLiteral("Hour"), qlonglong(11)},
                                 {QStringLiteral("Minute"), qlonglong(0)}});
        break;
    }
    return agent;
}

int launchctl(const QStringList& arguments) {
    return platform::serviceManager().launchctl(arguments).status;
}

// Puts the agent for this schedule in place of the present one; off means having no agent. The
// reason is written only on failure and may be null.
bool install(Sched sched, QString* reason) {
    const auto fail = [reason](const QString& why) {
        if (reason) *reason = why;
        return false;
    };
    if (sched == Sched::off) {
        remove();
        return true;
    }
    const auto agent = dictionary(sched);
    if (!agent) return fail(QStringLiteral("the program's own path is unknown"));
    bootout(label()); // a loaded older agent is unloaded first
    // A home folder may have no LaunchAgents folder yet; mkpath also succeeds when it exists.
    QDir().mkpath(QFileInfo(plistPath()).absolutePath());
    const auto xml = platform::PropertyList::toXml(*agent);
    if (!xml || !Files::writeAtomic(plistPath(), *xml))
        return fail(QStringLiteral("cannot write ") + plistPath());
    // bootstrap takes the domain and the file's path, not the agent's target, so the file must be
    // written by now.
    const int status =
        launchctl({QStringLiteral("bootstrap"), QStringLiteral("gui/") + uid(), plistPath()});
    // An agent that could not be loaded is not left behind to look installed.
    if (status != 0) QFile::remove(plistPath());
    // -1 is tested first because it would also pass the general test for a non-zero status below.
    if (status == -1)
        return fail(QStringLiteral("no user service manager: systemctl --user cannot run"));
    if (status != 0)
        return fail(QStringLiteral("systemctl --user failed with status %1 (is a user systemd "
                                   "running?)")
                        .arg(status));
    return true;
}

void remove() {
    // Unloaded before the file goes: deleting the file alone would leave a loaded agent on its
    // schedule for the rest of the session.
    bootout(label());
    QFile::remove(plistPath());
}

Installed current() {
    const auto agent = platform::PropertyList::readDictionary(plistPath());
    if (!agent) return {};
    const auto program = programOf(*agent);
    const auto executable = executablePath();
    Installed installed;
    // Stale when the agent names another program than this one, or when just one of the two paths
    // is known; two unknown paths do not count as stale.
    installed.stale = program.has_value() != executable.has_value() ||
                      (program && executable && *program != *executable);
    // The file alone does not prove that the agent is loaded, so its schedule is reported only
    // when print finds it.
    if (launchctl({QStringLiteral("print"), target(label())}) == 0)
        installed.sched = scheduleOf(*agent);
    return installed;
}

void migrateLegacy() {
    // An agent under the older label is replaced by one under the current label with the same
    // schedule: an interval of 3600 is read as h1 and written as 3600 again.
    if (const auto legacy = platform::PropertyList::readDictionary(legacyPlistPath())) {
        const Sched sched = scheduleOf(*legacy);
        bootout(legacyLabel());
        QFile::remove(legacyPlistPath());
        if (sched != Sched::off) install(sched);
        return;
    }
    const auto agent = platform::PropertyList::readDictionary(plistPath());
    if (!agent) return;
    const QStringList arguments = programArguments(*agent);
    const auto executable = executablePath();
    // Only an agent that starts this very program through a shell is rewritten; one in the direct
    // form or for another path is left alone.
    if (arguments.isEmpty() || arguments.first() != QLatin1String("/bin/sh") || !executable ||
        *executable != arguments.last())
        return;
    const Sched sched = current().sched;
    if (sched != Sched::off) install(sched); // rewrites it in the direct form
}

void healIfNeeded() {
    if (!QFileInfo::exists(plistPath())) return;
    // Asks the service manager directly because the printed text is needed too, and launchctl
    // above returns only the status.
    const auto answer =
        platform::serviceManager().launchctl({QStringLiteral("print"), target(label())});
    // The command could not run at all, so nothing is known about the agent and it stays as it is.
    if (answer.status == -1) return;
    // Output that is not valid UTF-8 becomes an empty text, which leaves the decision to the
    // status.
    const QString shown = Tables::strictUtf8(answer.output).value_or(QString());
    if (shown.contains(QLatin1String("OS_REASON_CODESIGNING")) ||
        shown.contains(QLatin1String("spawn failed")) || answer.status != 0) {
        const Sched sched = current().sched;
        if (sched != Sched::off) install(sched);
    }
}

} // namespace Scheduler
