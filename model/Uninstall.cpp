/*
 * Removes the program's traces in two independent parts: removeSetup() for the agents, support and
 * cache folders, and trashProgram() for the program itself. Paths are resolved to canonical form
 * and compared with the expected place before anything below them is deleted or moved.
 */
#include "model/Uninstall.h"

#include "engine/Scheduler.h"
#include "foundation/Paths.h"
#include "platform/HomeFolder.h"
#include "platform/Install.h"
#include "platform/Trash.h"
#include "platform/TreeWalk.h"

#include <QFile>
#include <QFileInfo>

namespace Uninstall {
namespace {

// The canonical form of `path` when it lies inside the base folder (links resolved on both
// sides); none when it does not, or does not exist.
std::optional<QString> insideBase(const QString& path) {
    const QString base = QFileInfo(Paths::base()).canonicalFilePath();
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (base.isEmpty() || canonical.isEmpty()) return std::nullopt;
    // The closing slash makes the match end at a folder name: with base "/home/a", "/home/ab/x" is
    // refused, and so is the base itself.
    const QString prefix = base.endsWith(u'/') ? base : base + u'/';
    if (!canonical.startsWith(prefix)) return std::nullopt;
    return canonical;
}

} // namespace

std::optional<QStringList> programFiles(const QString& prefix, const QString& home) {
    const QString own = QFileInfo(home + QStringLiteral("/.local")).canonicalFilePath();
    // A path that does not exist has an empty canonical form, so without the first test two
    // missing folders would compare as equal.
    if (own.isEmpty() || QFileInfo(prefix).canonicalFilePath() != own) return std::nullopt;
    return QStringList{own + QStringLiteral("/bin/dovane"), own + QStringLiteral("/libexec/dovane"),
                       own + QStringLiteral("/share/dovane")};
}

bool emptySupport() {
    const std::optional<QString> support = insideBase(Paths::support());
    if (!support) return false;
    const std::optional<QStringList> names = TreeWalk::children(*support);
    if (!names) return false;
    bool emptied = true;
    for (const QString& name : *names)
        emptied = TreeWalk::removeTree(*support + u'/' + name) && emptied;
    return emptied;
}

void removeSetup() {
    Scheduler::remove();
    // The older agent is unloaded by its label; deleting its plist afterwards keeps it from being
    // loaded at the next login.
    Scheduler::launchctl({QStringLiteral("bootout"), QStringLiteral("gui/") + Scheduler::uid() +
                                                         u'/' + Scheduler::legacyLabel()});
    QFile::remove(Scheduler::legacyPlistPath());
    emptySupport();
    // A link in the cache's place is removed, never followed.
    if (const auto caches = insideBase(Paths::base() + QStringLiteral("/Library/Caches")))
        TreeWalk::removeTree(*caches + QStringLiteral("/Dovane"));
}

bool trashProgram() {
    const std::optional<QStringList> files =
        programFiles(platform::installPrefix(), platform::realHome());
    if (!files) return false;
    bool trashed = true;
    for (const QString& file : *files)
        if (QFileInfo::exists(file)) trashed = platform::trash().moveToTrash(file) && trashed;
    return trashed;
}

} // namespace Uninstall
