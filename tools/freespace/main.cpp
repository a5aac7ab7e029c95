// dovane-freespace: the free-space controller without a window, for a person at a terminal and
// for tests that kill it at any moment.
//   dovane-freespace review          settle interrupted runs, plan every known export
//   dovane-freespace run [--yes]     review, confirm (only with --yes) and remove
//   dovane-freespace purge           delete for good what runs moved and may be purged
//   dovane-freespace restore ROOT    put back every message removed from that export
#include "foundation/ExclusiveLock.h"
#include "foundation/Paths.h"
#include "foundation/Texts.h"
#include "freespace/CleanupModel.h"
#include "freespace/Leftovers.h"
#include "platform/OffMain.h"
#include "tools/freespace/Driver.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    STR(); // built before any other thread reads it
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString command = args.value(0);
    // The window's own lock: two instances would remove, purge and restore the same exports.
    Paths::ensure();
    const ExclusiveLock instance(Paths::instanceLock());
    if (instance.busy()) {
        Driver::print(QStringLiteral("error"), QStringLiteral("Dovane is already open."));
        return 1;
    }
    Leftovers::sweep();
    CleanupModel cleanup;
    const int status = [&] {
        if (command == u"review" && args.size() == 1) return Driver::review(cleanup);
        const bool yes = args.size() == 2 && args[1] == u"--yes";
        if (command == u"run" && (args.size() == 1 || yes)) return Driver::run(cleanup, yes);
        if (command == u"purge" && args.size() == 1) return Driver::purge(cleanup);
        if (command == u"restore" && args.size() == 2) return Driver::restore(args[1]);
        std::fputs("usage: dovane-freespace review | run [--yes] | purge | restore ROOT\n", stderr);
        return 1;
    }();
    // A job's thread may still be ending after it handed its result over: it ends first.
    platform::waitForWorkers(std::chrono::seconds(30));
    return status;
}
