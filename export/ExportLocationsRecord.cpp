/*
 * Composes a tab-separated row and appends it as UTF-8 to the moves file. `kind` is written
 * uncleaned, so it must hold no TAB or line break.
 */
#include "export/ExportLocationsRecord.h"

#include "foundation/Files.h"
#include "foundation/History.h"
#include "foundation/Paths.h"
#include "foundation/Tables.h"

namespace ExportLocations {

bool record(const QString& kind, const QString& root, const QString& second) {
    Paths::ensure();
    const QString row = kind + u'\t' + Tables::cleanField(root) + u'\t' +
                        Tables::cleanField(second) + u'\t' + History::stamp() + u'\n';
    return Files::append(Paths::exportMoves(), row.toUtf8());
}

} // namespace ExportLocations
