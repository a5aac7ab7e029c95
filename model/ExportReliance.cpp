/*
 * Sorts export folders into those with removed messages, those whose record cannot be read and
 * those that do not matter, summing the removed messages as it goes.
 */
#include "model/ExportReliance.h"

#include "foundation/ExportLocations.h"
#include "freespace/CleanupFiles.h"

#include <QFileInfo>

namespace ExportReliance {

Weight weigh(const QStringList& roots) {
    Weight weight;
    for (const QString& root : roots) {
        const QFileInfo place(ExportLocations::trim(root));
        if (place.isFile()) continue;
        const std::optional<int> removed =
            place.isDir() ? Cleanup::removedFromMailClient(ExportLocations::normalize(root))
                          : std::nullopt;
        // A record that reads as zero drops the export; an unreadable one stays relied on.
        if (removed && *removed == 0) continue;
        if (removed)
            weight.removed += *removed;
        else
            ++weight.unknown;
        weight.relied.append(root);
    }
    return weight;
}

} // namespace ExportReliance
