/*
 * Puts the state of the last export into one line of text. Every kind but the partial one returns
 * from the switch; partial leaves it and is split below by whether a manifest exists.
 */
#include "model/Model.h"

#include <algorithm>

QString Model::exportNote() const {
    const ExportState state = exportState();
    switch (state.kind) {
    case ExportState::Kind::none:
        return t(QStringLiteral("chk.exp.none"));
    case ExportState::Kind::unknown:
        return t(QStringLiteral("chk.exp.unknown"));
    case ExportState::Kind::checking:
        return t(QStringLiteral("chk.exp.checking"));
    case ExportState::Kind::ok:
        // Shows when the export was last checked, or when it was made if no check is recorded.
        return t(
            QStringLiteral("chk.exp.ok"),
            {{"d", whenText(exportCheckedAt().isEmpty() ? lastExport().at : exportCheckedAt())}});
    case ExportState::Kind::unavailable:
        return t(QStringLiteral("chk.exp.unavail"));
    case ExportState::Kind::missing:
        return t(QStringLiteral("chk.exp.missing"));
    case ExportState::Kind::ignored:
        return t(QStringLiteral("chk.exp.ignored"));
    case ExportState::Kind::partial:
        break;
    }
    if (state.noManifest) return t(QStringLiteral("chk.exp.noManifest"));
    // With 120 expected and 117 found, n is 3 and m is 120. Finding more than expected gives 0,
    // not a negative number.
    return t(QStringLiteral("chk.exp.partial"),
             {{"n", QString::number(std::max(0, state.expected - state.found))},
              {"m", QString::number(state.expected)}});
}
