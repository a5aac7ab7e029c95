/*
 * Ties the shared restore controller to the model: it asks whether other work is going on and
 * reports when a restore opens or closes. A guarded pointer makes both calls harmless once the
 * model is gone.
 */
#include "model/ModelBusy.h"

#include "freespace/RestoreRun.h"
#include "model/Model.h"

#include <QPointer>

bool busyBesidesRestore(const Model& model) {
    switch (model.step()) {
    case Step::scanning:
    case Step::applying:
    case Step::exporting:
    case Step::working:
        return true;
    default:
        // Outside the four busy steps, free space work alone decides.
        return model.cleanup()->working();
    }
}

void linkRestore(Model& model) {
    const QPointer<Model> self(&model);
    RestoreRun::shared().setApp({[self] { return self && busyBesidesRestore(*self); },
                                 [self](bool on) {
                                     if (self) self->setRestoring(on);
                                 },
                                 {}});
}
