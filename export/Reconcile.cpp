/*
 * Derives verdicts and a log line from a Report's counts, and keeps the program-wide reconciler
 * behind a mutex. installed() hands out its own shared_ptr, so a reconciler in use stays alive
 * when install() replaces it meanwhile.
 */
#include "export/Reconcile.h"

#include <mutex>

namespace Reconcile {
namespace {

std::mutex gMutex;
std::shared_ptr<Reconciler> gReconciler = std::make_shared<StagingReconciler>();

} // namespace

bool Report::changed() const {
    // Foreign files, conflicts and torn names are left out: a run that found nothing else has
    // nothing to move, remove or rewrite.
    return reverted + quarantined + adopted + duplicates + partRemoved + tornLines > 0;
}

bool Report::repaired() const {
    return reverted + quarantined + adopted + duplicates > 0;
}

QString Report::summary() const {
    const auto n = [](int value) { return QString::number(value); };
    // The last field joins two counts, torn registry lines before torn names lines, as in "1/2".
    QString line = QStringLiteral("chei=") + n(keys) + QStringLiteral(" valide=") + n(valid) +
                   QStringLiteral(" reluate=") + n(reverted) + QStringLiteral(" carantină=") +
                   n(quarantined) + QStringLiteral(" adoptate=") + n(adopted) +
                   QStringLiteral(" străine=") + n(foreign) + QStringLiteral(" duplicate=") +
                   n(duplicates) + QStringLiteral(" conflicte=") + n(conflicts) +
                   QStringLiteral(" part=") + n(partRemoved) + QStringLiteral(" linii_tăiate=") +
                   n(tornLines) + u'/' + n(tornNames);
    if (dryRun) line += QStringLiteral(" (doar raport)");
    return line;
}

void install(std::shared_ptr<Reconciler> reconciler) {
    std::lock_guard lock(gMutex);
    gReconciler = std::move(reconciler);
}

std::shared_ptr<Reconciler> installed() {
    std::lock_guard lock(gMutex);
    return gReconciler;
}

} // namespace Reconcile
