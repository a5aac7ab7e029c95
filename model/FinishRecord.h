#pragma once
#include "export/FinishState.h"

#include <QString>
#include <QStringList>

// Writing a finished export into history.tsv and exports.tsv once, also when the program stops
// between those writes and the clearing of the paused record: the sizes of both files are
// stored with the record first, and a resumed recording looks past them before it writes.
namespace FinishRecord {

// The state to store before the first write: step recording, with the sizes the two files have
// now. A state already in that step is kept as it is.
FinishState begin(FinishState judged);

// Appends the export's history line unless one for `root` came after the stored size.
bool history(const FinishState& state, const QString& type, const QString& files,
             const QString& destTitle, const QString& root, const QString& accounts);

// Appends the export's exports.tsv lines unless they came after the stored size.
bool exports(const FinishState& state, const QStringList& keys, qint64 count);

} // namespace FinishRecord
