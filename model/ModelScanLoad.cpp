/*
 * Replaces the model's data with the contents of the scan file. loadScan reads the configuration
 * and the rows once and feeds both ScanFile::load and buildPlan, so the items and the plan rest on
 * the same input.
 */
#include "model/Model.h"

#include "foundation/ExportLog.h"
#include "foundation/Paths.h"
#include "model/ScanFile.h"

void Model::loadScan() {
    const QList<ConfigRow> cfg = Config::read();
    const ScanFile::Rows rows = ScanFile::ordered(ScanFile::read(Paths::scan()));
    ScanFile::Loaded loaded =
        ScanFile::load(rows, cfg, ExportLog::lastByFolder(), t(QStringLiteral("exp.sentLabel")));
    buildPlan(rows, cfg);
    setSentItems(loaded.sentItems);
    setFolderItems(loaded.folderItems);
    exportRun()->setExportItems(loaded.exportItems);
    setAccountTypes(loaded.accountTypes);
    setUndatedSent(loaded.undatedSent);
    exportRun()->setYearData({});
    // The active account survives a new scan if it is still listed; otherwise the first one takes
    // over, or an empty string when there is none.
    if (const QStringList names = accounts(); !names.contains(activeAcc()))
        setActiveAcc(names.value(0));
    if (const QStringList names = exportRun()->exportAccounts();
        !names.contains(exportRun()->activeExportAcc()))
        exportRun()->setActiveExportAcc(names.value(0));
}

void Model::buildPlan(const QList<QStringList>& parsed, const QList<ConfigRow>& cfg) {
    setPlan(LabelPlan::build(parsed, cfg));
    TextSet collapsed;
    // Nodes without a parent start open; nested ones start collapsed when their desc is above
    // zero.
    for (const LNode& n : plan().nodes)
        if (n.parent && n.desc > 0) collapsed.insert(n.id);
    setCollapsedNodes(collapsed);
    setMenuFor(std::nullopt);
    setAddingLabel(false);
    setDraftLabel({});
    setDrawerFor(std::nullopt);
    setConfirmingApply(false);
    setHideLabeled(false);
    setExpandedNode(std::nullopt);
    setPreviews({});
    setSimResult(std::nullopt);
    const QStringList accs = readyAccounts();
    // A single ready account is selected outright. With several, an earlier choice is kept while
    // still listed and cleared otherwise.
    if (accs.size() == 1)
        setReadyAcc(accs.front());
    else if (!accs.contains(readyAcc()))
        setReadyAcc({});
}
