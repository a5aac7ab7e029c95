/*
 * Posts phase and progress changes to the main thread, where the model pointer is checked right
 * before use.
 */
#include "model/PhasePost.h"

#include "model/Model.h"
#include "platform/OffMain.h"

void PhasePost::phase(const QPointer<Model>& model, const QString& key,
                      std::optional<double> fraction) {
    platform::onMain([model, key, fraction] {
        if (!model) return;
        model->setPhaseText(model->t(key));
        model->setProgress(fraction);
        // Clears the previous phase's detail line; progress leaves that line alone.
        model->setProgressLabel({});
    });
}

void PhasePost::progress(const QPointer<Model>& model, std::optional<double> fraction) {
    platform::onMain([model, fraction] {
        if (model) model->setProgress(fraction);
    });
}
