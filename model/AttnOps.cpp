#include "model/AttnOps.h"

#include "model/Model.h"

const AttnOps& attnOps() {
    static const AttnOps ops = [] {
        AttnOps o;
        o.continuePaused = [](Model& m) { m.setStep(Step::exportPaused); };
        o.resaveSchedule = &Model::resaveSchedule;
        o.scanNow = [](Model& m) { m.startScan(); };
        o.startExport = &Model::startExport;
        o.ignoreExport = &Model::ignoreExport;
        o.relocateExport = &Model::relocateExport;
        o.verifyExportNow = &Model::verifyExportNow;
        o.confirmOrphans = &Model::confirmOrphans;
        o.recoverInterrupted = &Model::recoverInterrupted;
        o.resume = &Model::resume;
        o.removeMonitored = &Model::removeMonitored;
        return o;
    }();
    return ops;
}
