/*
 * Passes on the quit of one application, the mail client, to a callback.
 */
#include "engine/OutlookWatch.h"

#include "platform/RunningApps.h"

OutlookWatch::OutlookWatch(std::function<void()> onQuit) {
    platform::RunningApps& apps = platform::runningApps();
    // The connection's context is apps, not the watch, so it lasts until the destructor
    // disconnects the token.
    token_ = QObject::connect(&apps, &platform::RunningApps::terminated, &apps,
                              [onQuit = std::move(onQuit)](const QString& bundleId) {
                                  if (bundleId == platform::mailClientId) onQuit();
                              });
}

OutlookWatch::~OutlookWatch() {
    QObject::disconnect(token_);
}
