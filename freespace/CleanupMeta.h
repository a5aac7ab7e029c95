#pragma once
#include "export/Exporter.h"
#include "freespace/CleanupRecords.h"

#include <QList>
#include <QString>

namespace Cleanup {

// Joins the engine's metadata lines of a staging folder (`stagingRoot` ends with "/") with the
// manifest rows, through the names the files were given, and writes stagingRoot +
// "MANIFEST-META.csv" atomically, records sorted by path. Only messages whose file is found
// without doubt get a record. True when it is in place; false when the engine wrote no
// metadata, no record was found or the write failed.
bool writeMeta(const QString& stagingRoot, const QList<Exporter::Row>& rows);

} // namespace Cleanup
