/*
 * Runs the mail index build on a background queue and feeds its progress and result into the model
 * on the main thread. Each start or stop advances a shared token, and a build carries the value it
 * was started with. The worker compares the two to learn that it is stale, and buildProgress and
 * buildEnded compare them again, so late reports from a superseded build change nothing.
 */
#include "archive/ArchiveModel.h"

#include "platform/Clock.h"
#include "platform/OffMain.h"

#include <QFile>
#include <QPointer>

#include <algorithm>

// Returns the new value under the same lock, so the caller holds exactly the number it created.
int ArchiveModel::BuildToken::advance() {
    std::lock_guard<std::mutex> guard(lock);
    return ++value;
}

int ArchiveModel::BuildToken::read() {
    std::lock_guard<std::mutex> guard(lock);
    return value;
}

void ArchiveModel::startIndex() {
    if (!current() || hidden_) return;
    const std::string root = QFile::encodeName(current()->root).toStdString();
    const int token = buildToken_->advance();
    setIndexing(true);
    setIndexDone(0);
    setIndexTotal(0);
    lastLiveRefresh_ = QDateTime();
    const QPointer<ArchiveModel> self(this);
    // The worker tests only this weak pointer and leaves `self` to the main-thread callbacks; once
    // the token's owner is gone, lock() gives null and the build counts as stale.
    const std::weak_ptr<BuildToken> tokens = buildToken_;
    buildQueue_.run([self, tokens, token, root] {
        const auto stillCurrent = [tokens, token] {
            const std::shared_ptr<BuildToken> live = tokens.lock();
            return live && live->read() == token;
        };
        // A build made stale while it waited for the one before it does not start.
        if (!stillCurrent()) return;
        const MailIndex::BuildResult result = MailIndex::build(
            root, {},
            [self, token](std::int64_t done, std::int64_t total) {
                platform::onMain([self, token, done, total] {
                    if (self) self->buildProgress(token, done, total);
                });
            },
            stillCurrent);
        const bool changed = result.indexed || result.removed || result.failed;
        platform::onMain([self, token, changed] {
            if (self) self->buildEnded(token, changed);
        });
    });
}

void ArchiveModel::stopIndex() {
    // Does not wait for the worker: reports already queued carry the old token and are dropped,
    // which is why the indexing flag is cleared here and not left to buildEnded.
    buildToken_->advance();
    setIndexing(false);
}

void ArchiveModel::hide() {
    // Set so that a later startIndex returns at once while the flag holds.
    hidden_ = true;
    stopIndex();
}

bool ArchiveModel::shows(const QString& root) const {
    return current() &&
           MailIndex::canonicalRoot(QFile::encodeName(current()->root).toStdString()) ==
               MailIndex::canonicalRoot(QFile::encodeName(root).toStdString());
}

void ArchiveModel::stopIndexFor(const QString& root) {
    if (shows(root)) stopIndex();
}

void ArchiveModel::buildProgress(int token, qint64 done, qint64 total) {
    if (buildToken_->read() != token) return;
    setIndexDone(int(done));
    setIndexTotal(int(total));
    // The final report skips the live refresh, as buildEnded refreshes the figures anyway.
    if (done >= total) return;
    const QDateTime now = platform::clock().now();
    // Limits refreshes to one per liveRefreshMs; startIndex clears the time, so a new build's
    // first unfinished report refreshes at once.
    if (lastLiveRefresh_.isValid() && lastLiveRefresh_.msecsTo(now) < liveRefreshMs) return;
    lastLiveRefresh_ = now;
    refreshStats();
    // Reloads only until the first page is full, so later progress leaves the listed rows alone.
    if (rows().size() < pageSize) reload();
}

void ArchiveModel::buildEnded(int token, bool changed) {
    if (buildToken_->read() != token) return;
    setIndexing(false);
    refreshStats();
    // A list searched before there was an index is searched again; the pages the user has
    // loaded stay listed, so the list does not jump back to its top.
    if (changed || !matchCount()) requery(std::max<qsizetype>(pageSize, rows().size()));
}
