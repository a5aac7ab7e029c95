#pragma once
#include <QString>

namespace ExportLocations {

// Appends one row (kind, root, second root, stamp) to export-moves.tsv. Roots are cleaned of
// TABs and line breaks. False only when the file could not be written.
bool record(const QString& kind, const QString& root, const QString& second = {});

} // namespace ExportLocations
