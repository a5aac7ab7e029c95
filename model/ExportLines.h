#pragma once
#include "export/Dest.h"
#include "export/ExportInfo.h"
#include "export/ExportState.h"

#include <QString>

#include <optional>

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

// The kind of place that holds an export folder, and the name of its volume or cloud library.
struct ExportPlace {
    DestKind kind = DestKind::custom;
    QString name;

    bool operator==(const ExportPlace&) const = default;
};

// Looks at the mount table and the folders above `root`, which may hang on a share that stopped
// answering: never on the main thread.
ExportPlace exportPlace(const QString& root);

// The lines for export `e` in state `state`; `checkedAt` is the stamp of the folder's last light
// check, or empty. Reads only its arguments and the text table; for an unreachable folder, the
// place that held it: `place` when given, else looked up at once.
ExportLines exportLines(const Model& m, const ExportState& state, const ExportInfo& e,
                        const QString& checkedAt, const std::optional<ExportPlace>& place = {});
