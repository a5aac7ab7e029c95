#include "model/AttnOps.h"

#include "model/Model.h"

const AttnOps& attnOps() {
    static const AttnOps ops = [] {
        AttnOps o;
        o.continuePaused = [](Model& m) { m.setStep(Step::exportPaused); };
        o.resaveSchedule = &Model::resaveSchedule;
        return o;
    }();
    return ops;
}
