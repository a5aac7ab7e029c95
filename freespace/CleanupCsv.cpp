#include "freespace/CleanupCsv.h"

#include "export/Exporter.h"

namespace Cleanup {

QString csvLine(const QStringList& fields) {
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString& field : fields)
        quoted.append(Exporter::csvEscape(field));
    return quoted.join(QLatin1Char(','));
}

} // namespace Cleanup
