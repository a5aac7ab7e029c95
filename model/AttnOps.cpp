/*
 * Maps each attention action to a call on the model or one of its flows. The lambdas capture
 * nothing and receive the model as an argument, so one table serves any model.
 */
#include "model/AttnOps.h"

#include "model/Model.h"

const AttnOps& attnOps() {
    // Built on the first call and shared by later ones.
    static const AttnOps ops = [] {
        AttnOps o;
        // Only changes the step; no export call is made here.
        o.continuePaused = [](Model& m) { m.setStep(Step::exportPaused); };
        o.resaveSchedule = [](Model& m) { m.automation()->resaveSchedule(); };
        o.scanNow = [](Model& m) { m.scan()->startScan(); };
        o.startExport = [](Model& m) { m.exportRun()->startExport(); };
        o.ignoreExport = [](Model& m) { m.exports()->ignoreExport(); };
        o.relocateExport = [](Model& m) { m.exports()->relocateExport(); };
        o.verifyExportNow = [](Model& m) { m.exports()->verifyExportNow(); };
        o.confirmOrphans = [](Model& m) { m.exports()->confirmOrphans(); };
        o.recoverInterrupted = [](Model& m) { m.automation()->recoverInterrupted(); };
        o.resume = [](Model& m) { m.automation()->resume(); };
        o.removeMonitored = [](Model& m, const QString& label) {
            m.automation()->removeMonitored(label);
        };
        return o;
    }();
    return ops;
}
