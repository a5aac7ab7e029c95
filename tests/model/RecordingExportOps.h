#pragma once
#include "model/ExportOps.h"

#include <QStringList>

// An operation table for the export card and rows whose every entry records what it was called
// with, so that the tables can be checked for operations the model does not offer yet.
inline ExportOps recordingOps(QStringList& calls) {
    const auto op = [&calls](const char* name) {
        return [&calls, name](KnownExports&) { calls << name; };
    };
    const auto onExport = [&calls](const char* name) {
        return [&calls, name](KnownExports&, const ExportInfo& e) {
            calls << QString::fromLatin1(name) + u' ' + e.root;
        };
    };
    ExportOps ops;
    ops.openLast = op("openLast");
    ops.relocate = op("relocate");
    ops.ignore = op("ignore");
    ops.watch = op("watch");
    ops.retry = op("retry");
    ops.verifyLast = op("verifyLast");
    ops.cancelLast = op("cancelLast");
    ops.archive = onExport("archive");
    ops.move = onExport("move");
    ops.remove = onExport("remove");
    ops.openEarlier = onExport("openEarlier");
    ops.verifyEarlier = onExport("verifyEarlier");
    ops.cancelEarlier = onExport("cancelEarlier");
    return ops;
}
