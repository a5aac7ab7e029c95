/*
 * Reads the scan file and the config rows once and feeds the result to the labeling plan, this
 * flow's lists and the export run.
 */
#include "model/ScanFlow.h"

#include "foundation/ExportLog.h"
#include "foundation/Paths.h"
#include "model/Model.h"
#include "model/ScanFile.h"

void ScanFlow::loadScan() {
    const QList<ConfigRow> cfg = Config::read();
    const ScanFile::Rows rows = ScanFile::ordered(ScanFile::read(Paths::scan()));
    ScanFile::Loaded loaded = ScanFile::load(rows, cfg, ExportLog::lastByFolder(),
                                             model_.t(QStringLiteral("exp.sentLabel")));
    model_.labeling()->buildPlan(rows, cfg);
    setSentItems(loaded.sentItems);
    setFolderItems(loaded.folderItems);
    ExportRunFlow* exportRun = model_.exportRun();
    exportRun->setExportItems(loaded.exportItems);
    setAccountTypes(loaded.accountTypes);
    setUndatedSent(loaded.undatedSent);
    exportRun->setYearData({});
    // accounts() draws on the lists set above, so this check has to follow them. A choice that is
    // still listed stays; with no accounts left, value(0) gives an empty name.
    if (const QStringList names = accounts(); !names.contains(activeAcc()))
        setActiveAcc(names.value(0));
    if (const QStringList names = exportRun->exportAccounts();
        !names.contains(exportRun->activeExportAcc()))
        exportRun->setActiveExportAcc(names.value(0));
}
