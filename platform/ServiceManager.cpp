/*
 * Translates launchctl-style requests into systemd user units and systemctl runs. launchctl checks
 * the argument count and the target, then passes on to bootstrap, bootout or print, which report
 * the outcome as an exit status. Bootstrap writes a service and a timer file and enables the
 * timer; bootout undoes this; print reads the state back from systemctl. The unit files are the
 * record between calls, since bootout and print look for them on disk before asking systemctl, and
 * systemd learns of changed files through a daemon-reload.
 */
#include "platform/ServiceManager.h"

#include "platform/ChildProcess.h"
#include "platform/HomeFolder.h"
#include "platform/PropertyList.h"
#include "platform/ServiceManagerUnits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <unistd.h>

namespace platform {
namespace {

// The statuses launchctl gives for the same failures.
constexpr int kNotPermitted = 1;
constexpr int kUnreadable = 5;
constexpr int kInvalid = 22;
constexpr int kUsage = 64;
constexpr int kNotFound = 113;

// systemd's own exit statuses for a service whose process could not be set up or executed.
constexpr int kFirstSpawnFailure = 200;
constexpr int kLastSpawnFailure = 243;

QString ownDomain() {
    return QStringLiteral("gui/%1").arg(::getuid());
}

// "gui/UID/LABEL" of this user: the label, else nothing.
std::optional<QString> labelOf(const QString& target) {
    // The slash belongs to the prefix so that user 100 does not match a target such as
    // gui/1000/agent. For user 1000 that target gives the label agent.
    const QString prefix = ownDomain() + u'/';
    if (!target.startsWith(prefix)) return std::nullopt;
    const QString label = target.mid(prefix.size());
    // The label becomes part of file names, so one holding a slash is refused here.
    if (!ServiceManagerUnits::validLabel(label)) return std::nullopt;
    return label;
}

// Runs a tool without a shell: its exit status, 128 + the signal that ended it (SIGKILL when it
// ran longer than `limit`), or -1 when it cannot start. Its standard output goes to `output` when
// given.
int runTool(const QString& program, const QStringList& arguments, std::chrono::milliseconds limit,
            QByteArray* output) {
    ChildProcess child(ProcessSpec{program, arguments, std::nullopt});
    if (!child.start()) return -1;
    bool timedOut = false;
    const QByteArray shown = child.readAllOutput(limit, &timedOut);
    child.wait();
    if (output) *output = shown;
    // A tool ended by SIGKILL, signal 9, gives 137, which callers treat like any other non-zero
    // status.
    return child.exitedBySignal() ? 128 + child.terminationStatus() : child.terminationStatus();
}

bool writeUnit(const QString& path, const QByteArray& text) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
}

// "systemctl show" prints one block of Key=Value lines per unit, blocks parted by a blank line.
QHash<QString, QHash<QString, QString>> unitProperties(const QByteArray& shown) {
    QHash<QString, QHash<QString, QString>> byId;
    QHash<QString, QString> current;
    // A block without an Id cannot be assigned to a unit and is dropped; this also makes flushing
    // an empty block harmless.
    const auto flush = [&] {
        if (current.contains(QStringLiteral("Id")))
            byId.insert(current.value(QStringLiteral("Id")), current);
        current.clear();
    };
    for (const QByteArray& line : shown.split('\n')) {
        if (line.isEmpty()) {
            flush();
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (eq > 0)
            current.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
    }
    // The last block may end without a blank line after it.
    flush();
    return byId;
}

} // namespace

SystemdServiceManager::SystemdServiceManager(QString unitFolder, QString systemctl,
                                             std::chrono::milliseconds limit)
    : unitFolder_(std::move(unitFolder)), systemctl_(std::move(systemctl)), limit_(limit) {}

QString SystemdServiceManager::unitFolder() const {
    if (!unitFolder_.isEmpty()) return unitFolder_;
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!config.startsWith(u'/')) config = realHome() + QStringLiteral("/.config");
    return config + QStringLiteral("/systemd/user");
}

int SystemdServiceManager::systemctl(const QStringList& arguments, QByteArray* output) const {
    const QString tool = systemctl_.isEmpty() ? QStringLiteral("/usr/bin/systemctl") : systemctl_;
    return runTool(tool, QStringList{QStringLiteral("--user")} + arguments, limit_, output);
}

ServiceManagerAnswer SystemdServiceManager::launchctl(const QStringList& arguments) {
    // value(0) gives an empty verb for an empty list, which ends in the usage status like an
    // unknown verb or a wrong number of arguments.
    const QString verb = arguments.value(0);
    if (verb == QLatin1String("bootstrap") && arguments.size() == 3) {
        if (arguments[1] != ownDomain()) return {kNotPermitted, {}};
        return bootstrap(arguments[2]);
    }
    if ((verb == QLatin1String("bootout") || verb == QLatin1String("print")) &&
        arguments.size() == 2) {
        const auto label = labelOf(arguments[1]);
        if (!label) return {kNotPermitted, {}};
        return verb == QLatin1String("bootout") ? bootout(*label) : print(arguments[1], *label);
    }
    return {kUsage, {}};
}

ServiceManagerAnswer SystemdServiceManager::bootstrap(const QString& plistPath) {
    // Reading and converting come before any write, so a bad property list leaves the unit folder
    // untouched.
    const auto agent = PropertyList::readDictionary(plistPath);
    if (!agent) return {kUnreadable, {}};
    const auto units = ServiceManagerUnits::fromAgent(*agent);
    if (!units) return {kInvalid, {}};
    const QString folder = unitFolder() + u'/';
    QDir().mkpath(folder);
    if (!writeUnit(folder + units->label + QStringLiteral(".service"), units->service) ||
        !writeUnit(folder + units->label + QStringLiteral(".timer"), units->timer)) {
        removeUnits(units->label);
        return {kUnreadable, {}};
    }
    // The manager must reread its unit files before it can enable the new timer. Only the timer is
    // enabled, as it is what starts the service.
    int status = systemctl({QStringLiteral("daemon-reload")});
    if (status == 0)
        status = systemctl({QStringLiteral("enable"), QStringLiteral("--now"),
                            units->label + QStringLiteral(".timer")});
    if (status != 0) {
        // Nothing stays behind that a later start of the manager would pick up.
        removeUnits(units->label);
        // The manager has to forget the deleted units too; the caller still gets the status of the
        // step that failed.
        systemctl({QStringLiteral("daemon-reload")});
    }
    return {status, {}};
}

ServiceManagerAnswer SystemdServiceManager::bootout(const QString& label) {
    const QString folder = unitFolder() + u'/';
    // One file of the pair is enough to go on, so a half-removed agent can still be cleared.
    if (!QFileInfo::exists(folder + label + QStringLiteral(".timer")) &&
        !QFileInfo::exists(folder + label + QStringLiteral(".service")))
        return {kNotFound, {}};
    // This runs while the unit files are still in place, and its status is the one returned; the
    // later steps run whatever it says.
    const int status = systemctl(
        {QStringLiteral("disable"), QStringLiteral("--now"), label + QStringLiteral(".timer")});
    // Disabling the timer prevents further starts but does not end a run in progress.
    systemctl({QStringLiteral("stop"), label + QStringLiteral(".service")});
    removeUnits(label);
    systemctl({QStringLiteral("daemon-reload")});
    return {status, {}};
}

ServiceManagerAnswer SystemdServiceManager::print(const QString& target, const QString& label) {
    if (!QFileInfo::exists(unitFolder() + u'/' + label + QStringLiteral(".timer")))
        return {kNotFound,
                QStringLiteral("Could not find service \"%1\" in domain for user gui: %2\n")
                    .arg(label)
                    .arg(::getuid())
                    .toUtf8()};
    QByteArray shown;
    // Both units come back from one call, and Id in the property list is what tells their blocks
    // apart.
    const int status =
        systemctl({QStringLiteral("show"), label + QStringLiteral(".timer"),
                   label + QStringLiteral(".service"),
                   QStringLiteral("--property=Id,LoadState,ActiveState,Result,ExecMainStatus")},
                  &shown);
    if (status != 0) return {status, {}};
    const auto units = unitProperties(shown);
    const auto timer = units.value(label + QStringLiteral(".timer"));
    const auto service = units.value(label + QStringLiteral(".service"));
    // systemctl show also succeeds for units it does not know, so the states decide. A stopped
    // timer gives status 113 along with the description.
    const bool loaded = timer.value(QStringLiteral("LoadState")) == QLatin1String("loaded") &&
                        timer.value(QStringLiteral("ActiveState")) == QLatin1String("active");
    const int lastExit = service.value(QStringLiteral("ExecMainStatus")).toInt();
    // Result exit-code with ExecMainStatus 203 counts as a failed spawn; the same result with
    // status 1 is the program's own failure.
    const bool spawnFailed =
        service.value(QStringLiteral("Result")) == QLatin1String("exit-code") &&
        lastExit >= kFirstSpawnFailure && lastExit <= kLastSpawnFailure;
    QString text = QStringLiteral("%1 = {\n\tstate = %2\n\tlast exit code = %3\n")
                       .arg(target, service.value(QStringLiteral("ActiveState")))
                       .arg(lastExit);
    if (spawnFailed) text += QStringLiteral("\tjob state = spawn failed\n");
    text += QStringLiteral("}\n");
    return {loaded ? 0 : kNotFound, text.toUtf8()};
}

void SystemdServiceManager::removeUnits(const QString& label) {
    // Removing a file that does not exist merely fails, so this also serves after a partial
    // bootstrap.
    const QString folder = unitFolder() + u'/';
    QFile::remove(folder + label + QStringLiteral(".service"));
    QFile::remove(folder + label + QStringLiteral(".timer"));
    // A link that "enable" made and a failed "disable" left behind.
    QFile::remove(folder + QStringLiteral("timers.target.wants/") + label +
                  QStringLiteral(".timer"));
}

} // namespace platform
