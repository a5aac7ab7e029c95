/*
 * Simulates opening the mail client by rewriting its facts file, then runs `done` on a detached
 * thread whether or not anything was written.
 */
#include "platform/AppLauncher.h"

#include "platform/Clock.h"
#include "platform/MailClientFacts.h"

#include <QDir>
#include <QSaveFile>

#include <thread>

namespace platform {

void MailClientLauncher::open(const QString& location, std::function<void()> done) {
    const QString root = MailClientFacts::defaultRoot();
    MailClientFacts facts = MailClientFacts::read(root);
    // The first test keeps an empty request from matching an empty facts.location. A client
    // already running keeps its earlier launchedAt.
    if (!location.isEmpty() && location == facts.location && !facts.running) {
        facts.running = true;
        facts.launchedAt = clock().secsSinceEpoch();
        // The old facts stay in place until commit() replaces them whole.
        QSaveFile file(QDir(root).filePath(MailClientFacts::fileName()));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(facts.serialize());
            file.commit();
        }
    }
    // The system reports the request's end from a thread of its own.
    std::thread(std::move(done)).detach();
}

} // namespace platform
