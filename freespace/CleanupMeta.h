#pragma once
#include "export/Exporter.h"
#include "freespace/CleanupRecords.h"

#include <QList>
#include <QString>

namespace Cleanup {

// Joins the engine's metadata lines of a staging folder (`stagingRoot` ends with "/") with the
// manifest rows, through the names the files were given. Only messages whose file is found
// without doubt get a record; in the order of the metadata lines. Empty when the engine wrote
// no metadata.
QList<Meta> buildMeta(const QString& stagingRoot, const QList<Exporter::Row>& rows);

// Writes root + "MANIFEST-META.csv" atomically, records sorted by path. True when it is in place.
bool writeMeta(const QString& root, QList<Meta> metas);

} // namespace Cleanup
