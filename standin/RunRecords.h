#pragma once
#include "foundation/Config.h"
#include "foundation/RunLog.h"

#include <QList>
#include <QString>

// What a labeling run of the engine leaves in the program's tables besides the labels.
namespace RunRecords {

// Appends one folder's record to runs.tsv, each field cleaned so the line keeps its 7 fields.
// False when it was not written.
bool appendRun(const RunEntry& entry);

// Marks the rule applied at `stamp` (no longer pending). config.tsv is read again just before,
// so rows the program changed during the run are kept. False when config.tsv was not written.
bool markApplied(const QString& key, const QString& stamp);

// The rules' accounts for a history line: each once, in order, the local account under the
// name the program shows, joined with ", ".
QString accountsText(const QList<ConfigRow>& rows);

} // namespace RunRecords
