#include "freespace/CleanupPrepare.h"

#include "platform/Clock.h"

namespace CleanupPrepare {

std::optional<QString> staleNote(const std::optional<CleanupModel::Prepared>& prepared,
                                 const QString& fingerprint, const QDateTime& now) {
    if (!prepared) return QStringLiteral("citit (nimic pregătit)");
    if (prepared->fingerprint != fingerprint)
        return QStringLiteral("citit (exporturile s-au schimbat)");
    // Milliseconds, so that a plan a moment short of the limit is still fresh.
    if (double(prepared->at.msecsTo(now)) / 1000.0 >= CleanupModel::preparedMaxAge)
        return QStringLiteral("citit (planul pregătit a expirat)");
    return std::nullopt;
}

QStringList knownRoots(const CleanupModel::Manifests& manifests) {
    QStringList roots;
    for (const CleanupModel::ExportRef& ref : CleanupModel::knownExports(manifests))
        roots.append(ref.root);
    return roots;
}

CleanupModel::Prepared plan(const QStringList& roots, const Cleanup::Progress& progress,
                            const std::optional<QString>& fingerprint) {
    // No keep rule: the keep filters apply later, so changing them reads nothing again.
    const Cleanup::Filters none{false, false, 0};
    CleanupModel::Prepared result;
    result.mp =
        Cleanup::planAll(roots, none, platform::clock().now(), true, std::nullopt, true, progress);
    result.at = platform::clock().now();
    result.fingerprint = fingerprint ? *fingerprint : Cleanup::fingerprint(roots);
    return result;
}

QString seconds(const QElapsedTimer& started) {
    return QString::asprintf("%.1f", double(started.elapsed()) / 1000.0);
}

} // namespace CleanupPrepare
