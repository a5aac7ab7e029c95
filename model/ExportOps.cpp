/*
 * Ties each button's operation to a method of KnownExports. The table is built on the first call
 * and shared as a constant afterwards; the methods get their object only when an operation is run.
 */
#include "model/ExportOps.h"

#include "model/KnownExports.h"

const ExportOps& exportOps() {
    static const ExportOps ops = [] {
        ExportOps o;
        o.openLast = &KnownExports::openExportFolder;
        o.relocate = &KnownExports::relocateExport;
        o.ignore = &KnownExports::ignoreExport;
        o.watch = &KnownExports::watchExport;
        // A lambda, because this method needs an argument that a plain member pointer could not
        // supply.
        o.retry = [](KnownExports& x) { x.checkExportLight(true); };
        o.archive = &KnownExports::openArchive;
        o.move = &KnownExports::moveExport;
        o.remove = &KnownExports::deleteExport;
        o.openEarlier = &KnownExports::openEarlierExport;
        o.verifyLast = &KnownExports::verifyExportNow;
        o.cancelLast = &KnownExports::cancelVerify;
        o.verifyEarlier = &KnownExports::verifyEarlier;
        o.cancelEarlier = &KnownExports::cancelEarlierVerify;
        return o;
    }();
    return ops;
}
