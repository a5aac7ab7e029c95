#include "model/ExportOps.h"

#include "model/Model.h"

const ExportOps& exportOps() {
    static const ExportOps ops = [] {
        ExportOps o;
        o.openLast = &Model::openExportFolder;
        o.relocate = &Model::relocateExport;
        o.ignore = &Model::ignoreExport;
        o.watch = &Model::watchExport;
        o.retry = [](Model& m) { m.checkExportLight(true); };
        o.move = &Model::moveExport;
        o.remove = &Model::deleteExport;
        o.openEarlier = &Model::openEarlierExport;
        o.verifyLast = &Model::verifyExportNow;
        o.cancelLast = &Model::cancelVerify;
        o.verifyEarlier = &Model::verifyEarlier;
        o.cancelEarlier = &Model::cancelEarlierVerify;
        return o;
    }();
    return ops;
}
