#pragma once
#include "engine/CleanupCsv.h"

#include <QList>
#include <QString>
#include <QStringList>

// The writer of the free-space files' CSV dialect; its reader is in engine/CleanupCsv.h.
namespace Cleanup {

// Every field quoted, inner quotes doubled, joined by commas; no line end.
QString csvLine(const QStringList& fields);

} // namespace Cleanup
