/*
 * Runs the mode asked for by name and hands back its answer as text. run looks the name up in one
 * fixed table and passes the arguments on unread, so checking them is left to the mode's function.
 * A name outside the table gets an error text instead. A new mode is reachable only once it has an
 * entry in the table.
 */
#include "standin/Modes.h"

#include "standin/AccountModes.h"
#include "standin/ApplyMode.h"
#include "standin/CategoryModes.h"
#include "standin/CleanModes.h"
#include "standin/ComposeMode.h"
#include "standin/ExportModes.h"
#include "standin/LabelingModes.h"
#include "standin/ScanMode.h"
#include "standin/SizeReportMode.h"
#include "standin/TrialModes.h"

#include <QHash>

namespace Modes {
namespace {

// Takes the argument list only to be callable like a mode; the answer is the same whatever it
// holds.
QString unknownMode(const QStringList&) {
    return QStringLiteral("ERR\tother");
}

const QHash<QString, Mode>& table() {
    // Built once, on the first call, and constant afterwards, so later lookups share it without
    // locking. Were a name listed twice, the later entry would silently win.
    static const QHash<QString, Mode> modes{
        {QStringLiteral("silent"), silentMode},
        {QStringLiteral("recover"), recoverMode},
        {QStringLiteral("accounts"), accountsMode},
        {QStringLiteral("scan"), scanMode},
        {QStringLiteral("apply"), applyMode},
        {QStringLiteral("simulate"), simulateMode},
        {QStringLiteral("preview"), previewMode},
        {QStringLiteral("categories"), categoriesMode},
        {QStringLiteral("rename-label"), renameLabelMode},
        {QStringLiteral("merge-label"), mergeLabelMode},
        {QStringLiteral("remove-label"), removeLabelMode},
        {QStringLiteral("years"), yearsMode},
        {QStringLiteral("estimate"), estimateMode},
        {QStringLiteral("export"), exportMode},
        {QStringLiteral("export-cat"), exportCatMode},
        {QStringLiteral("compose"), composeMode},
        {QStringLiteral("account-types"), accountTypesMode},
        {QStringLiteral("size-report"), sizeReportMode},
        {QStringLiteral("clean-check"), cleanCheckMode},
        {QStringLiteral("clean-delete"), cleanDeleteMode},
        {QStringLiteral("clean-purge"), cleanPurgeMode},
        {QStringLiteral("clean-ident"), cleanIdentMode},
        {QStringLiteral("clean-content"), cleanContentMode},
        {QStringLiteral("clean-moveback"), cleanMoveBackMode},
        {QStringLiteral("clean-restore"), cleanRestoreMode},
    };
    return modes;
}

} // namespace

QString run(const QString& mode, const QStringList& arguments) {
    // The match is exact, case included: "Scan" does not find "scan".
    const auto it = table().constFind(mode);
    return it == table().constEnd() ? unknownMode(arguments) : (*it)(arguments);
}

} // namespace Modes
