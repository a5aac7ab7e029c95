/*
 * Runs the history export from the save panel to the finished file: the panel's answer starts the
 * write off the main thread, and the write's result comes back to raise an alert only on failure.
 */
#include "model/HistoryFlow.h"

#include "foundation/PanelTexts.h"
#include "model/HistoryCsv.h"
#include "model/Model.h"
#include "platform/Alerts.h"
#include "platform/HomeFolder.h"
#include "platform/OffMain.h"
#include "platform/SavePanel.h"

#include <QPointer>

void HistoryFlow::exportHistoryCSV() {
    platform::SavePanel::Request request;
    request.title = model_.t(QStringLiteral("hist.btn.help"));
    request.folder = platform::realHome();
    request.name = QStringLiteral("Dovane-Activitate.csv");
    request.filterName = QStringLiteral("CSV");
    request.suffix = QStringLiteral("csv");
    request.replaceQuestion = PanelTexts::replaceQuestion();
    // The panel answers through a callback, and this object may be gone by then; the guarded
    // pointer turns null in that case and the answer is dropped.
    const QPointer<HistoryFlow> self(this);
    platform::savePanel().save(request, [self](const std::optional<QString>& path) {
        // No path, or an empty one, ends the export quietly: nothing is written and no alert
        // appears.
        if (!self || !path || path->isEmpty()) return;
        platform::offMain(
            self, [file = *path] { return HistoryCsv::write(file); },
            [self](bool written) {
                if (written) return;
                platform::Alert alert;
                alert.title = self->model_.t(QStringLiteral("hist.csv.failTitle"));
                alert.text = self->model_.t(QStringLiteral("hist.csv.failBody"));
                alert.buttons = {QStringLiteral("OK")};
                alert.returnButton = 0;
                // The alert has a single button, so its answer carries no choice and is ignored.
                platform::alerts().show(alert, [](const platform::AlertAnswer&) {});
            });
    });
}
