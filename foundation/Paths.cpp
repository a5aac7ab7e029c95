#include "foundation/Paths.h"

#include "base/BaseFolder.h"
#include "base/Descriptor.h"
#include "platform/Install.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Paths {
namespace {

QString inSupport(const char* file) {
    return support() + QLatin1String(file);
}

} // namespace

const QString& base() {
    static const QString value = QFile::decodeName(QByteArray::fromStdString(BaseFolder::path()));
    return value;
}

const QString& support() {
    static const QString value = base() + QStringLiteral("/Library/Application Support/Dovane/");
    return value;
}

const QString& staging() {
    static const QString value = support() + QStringLiteral("staging.noindex/");
    return value;
}

const QString& legacyStaging() {
    static const QString value = base() + QStringLiteral("/Library/Caches/Dovane/staging/");
    return value;
}

const QString& stagingTag() {
    static const QString value = staging() + QStringLiteral("CACHEDIR.TAG");
    return value;
}

QString engine() {
    return platform::engineScript();
}

#define DOVANE_SUPPORT_FILE(member, file)                                                          \
    const QString& member() {                                                                      \
        static const QString value = inSupport(file);                                              \
        return value;                                                                              \
    }

DOVANE_SUPPORT_FILE(config, "config.tsv")
DOVANE_SUPPORT_FILE(state, "state.plist")
DOVANE_SUPPORT_FILE(log, "run.log")
DOVANE_SUPPORT_FILE(inflight, "inflight.tsv")
DOVANE_SUPPORT_FILE(history, "history.tsv")
DOVANE_SUPPORT_FILE(scan, "scan.tsv")
DOVANE_SUPPORT_FILE(runs, "runs.tsv")
DOVANE_SUPPORT_FILE(progress, "progress.txt")
DOVANE_SUPPORT_FILE(spec, "export.tsv")
DOVANE_SUPPORT_FILE(yearsSpec, "years-spec.tsv")
DOVANE_SUPPORT_FILE(yearsOut, "years.tsv")
DOVANE_SUPPORT_FILE(removeSpec, "remove-label.tsv")
DOVANE_SUPPORT_FILE(removeOut, "remove-label.out")
DOVANE_SUPPORT_FILE(simulate, "simulate.tsv")
DOVANE_SUPPORT_FILE(exports, "exports.tsv")
DOVANE_SUPPORT_FILE(restoreReport, "restore-report.tsv")
DOVANE_SUPPORT_FILE(accounts, "accounts.txt")
DOVANE_SUPPORT_FILE(categories, "categories.txt")
DOVANE_SUPPORT_FILE(appLog, "dovane.log")
DOVANE_SUPPORT_FILE(debugEngineLog, "debug-engine.log")
DOVANE_SUPPORT_FILE(runningFlag, "running.flag")
DOVANE_SUPPORT_FILE(codes, "codes.log")
DOVANE_SUPPORT_FILE(runLock, "run.lock")
DOVANE_SUPPORT_FILE(addedExports, "added-exports.tsv")
DOVANE_SUPPORT_FILE(exportMoves, "export-moves.tsv")
DOVANE_SUPPORT_FILE(cleanupConsent, "cleanup-consent.log")
DOVANE_SUPPORT_FILE(instanceLock, "dovane.lock")

#undef DOVANE_SUPPORT_FILE

void ensure() {
    ensureStaging();
}

void ensureStaging() {
    // Without the final "/", which would make the opens below follow a link in its place.
    const QByteArray path = QFile::encodeName(staging().chopped(1));
    QDir().mkpath(support());
    // Created private in one step, so no other user can open it in between.
    ::mkdir(path.constData(), 0700);
    // Anything but a folder of our own (a link to one included) is left alone: nothing is
    // narrowed or written through it.
    const int folder = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) return;
    Descriptor own(folder);
    // An older folder made wider is narrowed.
    struct stat st {};
    if (::fstat(folder, &st) == 0 && (st.st_mode & 0777) != 0700) ::fchmod(folder, 0700);
    // Backup tools on Linux skip folders that hold a cache directory tag.
    const int tag = ::openat(folder, "CACHEDIR.TAG",
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (tag < 0) return;
    Descriptor file(tag);
    static constexpr char kTag[] = "Signature: 8a477f597d28d172789f06886806bc55\n"
                                   "# Temporary export copies of Dovane; not worth a backup.\n";
    (void)::write(tag, kTag, sizeof(kTag) - 1);
}

} // namespace Paths
