/*
 * Answers questions about the mail client from its facts file and reports when its run ends. The
 * queries read the file anew; wasRunning_ and launchedAt_ hold the last state seen on a change and
 * serve only to detect the end of a run.
 */
#include "platform/RunningApps.h"

#include "platform/MailClientFacts.h"
#include "platform/MainThread.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>

namespace platform {
namespace {

// The facts file is replaced by rename, so the folder is watched as well as the file.
void watchFacts(QFileSystemWatcher* watcher, const QString& root) {
    const QString file = root + u'/' + MailClientFacts::fileName();
    // The watcher drops a file that is removed or replaced, so this is called again on each change
    // to add the new one.
    if (!watcher->files().contains(file) && QFileInfo::exists(file)) watcher->addPath(file);
}

} // namespace

MailClientApps::MailClientApps(const QString& root)
    : root_(root.isEmpty() ? MailClientFacts::defaultRoot() : root),
      watcher_(new QFileSystemWatcher(this)) {
    moveToMainThread(this);
    // The starting state is taken before the signals are connected, so the first change has
    // something to be compared with.
    const MailClientFacts facts = MailClientFacts::read(root_);
    wasRunning_ = facts.running;
    launchedAt_ = facts.launchedAt;
    if (QFileInfo::exists(root_)) watcher_->addPath(root_);
    watchFacts(watcher_, root_);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &MailClientApps::factsChanged);
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, &MailClientApps::factsChanged);
}

void MailClientApps::factsChanged() {
    watchFacts(watcher_, root_);
    // A file caught while its writer is still at work says nothing yet.
    const std::optional<MailClientFacts> written = MailClientFacts::readWritten(root_);
    if (!written) return;
    const MailClientFacts& facts = *written;
    // A new launch time while running also counts: 100 then 200 means one run ended and another
    // began between two reads.
    const bool ended = wasRunning_ && (!facts.running || facts.launchedAt != launchedAt_);
    wasRunning_ = facts.running;
    launchedAt_ = facts.launchedAt;
    if (ended) emit terminated(mailClientId);
}

QList<RunningApp> MailClientApps::running(const QString& bundleId) const {
    if (bundleId != mailClientId) return {};
    const MailClientFacts facts = MailClientFacts::read(root_);
    if (!facts.running) return {};
    RunningApp app{mailClientId, std::nullopt};
    if (facts.launchedAt > 0) app.launched = double(facts.launchedAt);
    return {app};
}

QString MailClientApps::location(const QString& bundleId) const {
    return bundleId == mailClientId ? MailClientFacts::read(root_).location : QString();
}

int MailClientApps::automationStatus(const QString& bundleId) const {
    // Comes first, so a client that is not running gives notRunning even when the facts say
    // "allowed".
    if (running(bundleId).isEmpty()) return notRunning;
    const QString stored = MailClientFacts::read(root_).automation;
    if (stored == QLatin1String("allowed")) return permitted;
    if (stored == QLatin1String("denied")) return notPermitted;
    if (stored == QLatin1String("not-asked")) return wouldAskUser;
    return -1; // anything else the facts may say: no known answer
}

} // namespace platform
