/*
 * Has the engine count messages by year for the active account's folders and keeps the results by
 * export item, so that a folder already counted is not read again. A start writes the wanted
 * folders to a spec file and launches the engine, which leaves its counts in an output file; the
 * engine's answer or a cancel then merges that file into the year data. One count runs at a time,
 * and a run number tells a current answer from a late one.
 */
#include "model/ExportRunFlow.h"
#include "model/Model.h"

#include "foundation/Files.h"
#include "foundation/Paths.h"
#include "foundation/TableReading.h"
#include "foundation/Tables.h"

#include <QFile>
#include <QMultiHash>
#include <QPointer>

void ExportRunFlow::startYearCounts(bool refresh) {
    if (model_.step() != Step::exportPick || yearsReading()) return;
    const QString acc = activeExportAcc();
    if (refresh) {
        YearData data = yearData();
        // A refresh forgets only the active account's counts; those of other accounts stay.
        for (const ExportItem& item : exportItems())
            if (item.acc == acc) data.remove(item.id);
        setYearData(data);
    }
    QByteArray lines;
    for (const ExportItem& item : exportItems()) {
        if (item.acc != acc || yearData().contains(item.id)) continue;
        lines += (Tables::cleanField(item.fid) + u'\t' + Tables::cleanField(item.kind) + u'\t' +
                  Tables::cleanField(item.rel) + u'\n')
                     .toUtf8();
    }
    // With every item already counted the engine is not started and the state flags stay
    // untouched.
    if (lines.isEmpty()) return;
    Paths::ensure();
    Files::writeAtomic(Paths::yearsSpec(), lines);
    // An earlier run's file would bring back counts that a refresh just removed.
    QFile::remove(Paths::yearsOut());

    // The callback keeps this number; a cancel or a later start raises yearsRun_, and the old
    // answer no longer matches.
    const int generation = ++yearsRun_;
    setYearsReading(true);
    setYearsFailed(false);
    model_.setProgress(0.0);
    model_.setProgressLabel({});
    model_.startPolling();
    engine().run(
        {QStringLiteral("years"), Paths::progress(), Paths::yearsOut(), Paths::yearsSpec()},
        [self = QPointer<ExportRunFlow>(this), generation](const QString& answer) {
            // A stopped or replaced count's answer changes nothing.
            if (!self || generation != self->yearsRun_) return;
            self->model_.stopPolling();
            // Merged whatever the answer says, so a failed run still keeps the folders it
            // completed.
            self->mergeYearsOutput();
            self->setYearsReading(false);
            if (answer != QLatin1String("CANCELLED") && !answer.startsWith(QLatin1String("OK")))
                self->setYearsFailed(true);
        });
}

void ExportRunFlow::cancelYearCounts() {
    if (!yearsReading()) return;
    // Raised before the engine is told to cancel, so its answer is ignored even if it arrives
    // during that call.
    ++yearsRun_;
    engine().cancel();
    model_.stopPolling();
    mergeYearsOutput(); // keeps every folder finished so far
    setYearsReading(false);
}

void ExportRunFlow::mergeYearsOutput() {
    const auto text = Tables::readUtf8(Paths::yearsOut());
    if (!text) return;
    QMap<QString, YearCounts> local;
    // The counts are kept by item; the engine names folders. Folders of no item are dropped.
    QMultiHash<QString, QString> idsOf;
    for (const ExportItem& item : exportItems())
        idsOf.insert(item.fid, item.id);
    YearData data = yearData();
    bool updated = false;
    for (const QString& line : text->split(u'\n')) {
        const QStringList f = line.split(u'\t');
        if (f.size() < 2) continue;
        const QString& kind = f.at(0);
        const QString& fid = f.at(1);
        // The lines "Y, A, 2021, 40", "U, A, 3" and "D, A" (tab-separated) give folder A 40
        // messages in 2021 and 3 undated. Without the D line they stay in the local map and are
        // dropped.
        if (kind == QLatin1String("Y") && f.size() >= 4) {
            const auto year = Tables::readDigits(f.at(2));
            const auto count = Tables::readDigits(f.at(3));
            // The range is checked before the cast to int, which could otherwise turn a huge
            // number into a wrong year.
            if (year && count && *year <= std::numeric_limits<int>::max())
                local[fid].byYear[int(*year)] = *count;
        } else if (kind == QLatin1String("U") && f.size() >= 3) {
            if (const auto undated = Tables::readDigits(f.at(2))) local[fid].undated = *undated;
        } else if (kind == QLatin1String("D")) {
            // A finished folder with no Y or U lines gets empty counts; storing them marks it as
            // counted, so the next start skips it.
            const YearCounts counts = local.value(fid);
            for (const QString& id : idsOf.values(fid)) {
                if (data.contains(id) && data.value(id) == counts) continue;
                data.insert(id, counts);
                updated = true;
            }
        }
    }
    // Only complete folders reach the counts; an unchanged map is not written at all.
    if (updated) setYearData(data);
}
