#pragma once
#include "export/ExportInfo.h"
#include "export/ExportState.h"

#include <QString>

class Model;

// The colour of an export's state line, by role: the screens map it to their palette.
enum class LineTone { ok, warn, secondary };

// What an export card or row says about one export folder: the state line, its tone and an
// optional explanation under it (empty when there is none).
struct ExportLines {
    QString main;
    LineTone tone = LineTone::secondary;
    QString hint;

    bool operator==(const ExportLines&) const = default;
};

// The lines for export `e` in state `state`; `checkedAt` is the stamp of the folder's last light
// check, or empty. Reads only its arguments, the text table and, for an unreachable folder, what
// kind of place held it.
ExportLines exportLines(const Model& m, const ExportState& state, const ExportInfo& e,
                        const QString& checkedAt);
