/*
 * Looks for staging copies left behind by earlier runs on a worker thread, then publishes them for
 * confirmOrphans and rebuilds the attention list.
 */
#include "export/Exporter.h"
#include "foundation/Log.h"
#include "model/KnownExports.h"
#include "model/Model.h"
#include "platform/OffMain.h"

#include <cmath>

double KnownExports::orphanMinAge() {
    bool ok = false;
    const double age = qEnvironmentVariable("DOVANE_ORPHAN_AGE").toDouble(&ok);
    // "inf" and "nan" parse as numbers, hence the finite test; they, an unset variable and plain
    // text all give 86400.
    return ok && std::isfinite(age) ? age : 86400.0;
}

void KnownExports::scanOrphans() {
    std::optional<QString> keep;
    // A paused run still needs its staging copy to resume, so that one is named as the copy to
    // keep.
    if (model_.exportRun()->paused()) keep = model_.exportRun()->paused()->stagingRoot;
    const double minAge = orphanMinAge();
    // Reads only the file system; a thread of its own, so a slow disk delays nothing else.
    platform::offMain(
        this, [keep, minAge] { return Exporter::allOrphans(keep, minAge); },
        [this](const QList<Exporter::Orphan>& found) {
            setOrphans(found);
            if (!found.isEmpty()) {
                qint64 bytes = 0;
                for (const Exporter::Orphan& o : found)
                    bytes += o.bytes;
                Log::i(QStringLiteral("copii temporare de export fără pointer: ") +
                       QString::number(found.size()) + QStringLiteral(" · ") +
                       QString::number(bytes) + QStringLiteral(" octeți"));
            }
            model_.health()->buildAttention();
        });
}
