#pragma once
#include "export/ExportInfo.h"
#include "foundation/History.h"
#include "freespace/CleanupModel.h"
#include "model/ManagedLabels.h"
#include "ui/pro/ProPalette.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// Which export is the selected one in the pro mode: the rows of the export page and the export
// side panel both ask here, so they always agree.
namespace ProExport {

// The same export: neither empty, equal once each ends in one "/" (case counts).
bool same(const QString& a, const QString& b);
// The export of `listed` whose root is `same` as `chosen`, else the first; none when empty.
std::optional<ExportInfo> selected(const QList<ExportInfo>& listed, const QString& chosen);

} // namespace ProExport

// The free-space side panel's charts and picks.
namespace ProCleanup {

// Account, U+0002, folder path: the folder chart's slice key.
QString folderKey(const QString& account, const QString& folder);
// The folder pick a slice key names: the parts before and after the first U+0002.
CleanupModel::ProFolderSel folderOf(const QString& key);
// The year a slice key names: a decimal integer with an optional sign; none otherwise.
std::optional<int> yearOf(const QString& key);

// The new pick after a click on `slice`: toggled off when it is the current one. A slice
// without a key (or, for years, without a number) leaves `current` as it is.
std::optional<CleanupModel::ProFolderSel>
pickFolder(const DonutSlice& slice, const std::optional<CleanupModel::ProFolderSel>& current);
std::optional<int> pickYear(const DonutSlice& slice, const std::optional<int>& current);

// The folder chart's items over `candidates`: bytes per account and folder, labelled with the
// account (when two or more are among them) and the short folder name. `accLabel` names an
// account; `noFolder` stands for an empty folder path.
QList<ProPalette::Keyed> folderItems(const QList<Cleanup::Candidate>& candidates,
                                     const std::function<QString(const QString&)>& accLabel,
                                     const QString& noFolder);
// The year chart's items: messages per year, "—" for year 0.
QList<ProPalette::Keyed> yearItems(const QList<Cleanup::Candidate>& candidates);

} // namespace ProCleanup

// The labels side panel's chart: folders per label name, summed over the accounts.
namespace ProLabels {

QMap<QString, int> labelCounts(const QList<ManagedLabelGroup>& groups);

} // namespace ProLabels

// The history side panel's line.
namespace ProHistoryLine {

// The first of `rows` (newest first) whose id is `id`, else the first; none when empty.
std::optional<HistRow> pick(const QList<HistRow>& rows, const QString& id);

} // namespace ProHistoryLine
