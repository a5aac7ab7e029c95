/*
 * Looks at export folders off the main thread, with at most one look per root under way. running_
 * holds those roots, each with a flag that asks for another look.
 */
#include "model/ExportPresence.h"

#include "export/ExportAccounts.h"
#include "export/ExportCheck.h"
#include "foundation/ExportLocations.h"
#include "platform/OffMain.h"

#include <QFileInfo>

ExportPresence::ExportPresence(Answer answer, QObject* parent)
    : QObject(parent), answer_(std::move(answer)) {}

void ExportPresence::check(const QString& root) {
    // Several requests during one look fold into a single repeat.
    if (const auto running = running_.find(root); running != running_.end()) {
        *running = true;
        return;
    }
    running_.insert(root, false);
    platform::offMain(
        this,
        [root] {
            Found found{ExportCheck::presence(root), false, {}};
            if (found.state.isPresent()) {
                found.manifest = QFileInfo::exists(ExportLocations::normalize(root) +
                                                   QStringLiteral("MANIFEST.csv"));
                found.accounts = ExportAccounts::fromDisk(root);
            }
            return found;
        },
        [this, root](const Found& found) {
            // Taken out before the answer, so a check() made from within it can start anew.
            const bool again = running_.take(root);
            answer_(root, found);
            if (again) check(root);
        });
}
