/*
 * Puts sample data for the export flow into the model as soon as QML assigns it. setModel() first
 * applies choice(), the state each stage starts from, then lets one branch add or replace what its
 * stage needs. screen() derives the screen from the same stage name by its prefix, so a new stage
 * has to start with "where", "paused" or "done" to be shown there. Other names, unknown ones
 * included, land on the choice screen.
 */
#include "ExportStage.h"

#include "foundation/ErrCode.h"

#include <QDir>

namespace {

// The id serves as the folder id too, and the kind follows from the title: exactly "Sent Items"
// gives "sent", everything else "recv".
ExportItem item(const QString& id, const QString& acc, const QString& title, int count,
                bool selected, const QString& exported = {}) {
    ExportItem i;
    i.id = id;
    i.acc = acc;
    i.fid = id;
    i.kind = title == QLatin1String("Sent Items") ? QStringLiteral("sent") : QStringLiteral("recv");
    i.title = title;
    i.count = count;
    i.selected = selected;
    i.exported = exported;
    return i;
}

// Common starting data: five items in two accounts, three of them selected.
void choice(Model& m) {
    ExportRunFlow& run = *m.exportRun();
    run.setExportItems({item("1", "Work", "Inbox", 1840, true, "2026-03-10 09:15"),
                        item("2", "Work", "Sent Items", 652, true),
                        item("3", "Work", "Projects / Harbour bridge", 97, false),
                        item("4", "Work", "Archive 2019", 310, false),
                        item("5", "Pe acest Mac", "Inbox", 44, true)});
    run.setActiveExportAcc(QStringLiteral("Work"));
    // Keyed by the item ids above, and the years of each item add up to its count: 600 + 820 + 420
    // = 1840 for item 1, 30 + 14 = 44 for item 5. Change both together, or the screen contradicts
    // itself.
    ExportRunFlow::YearData years;
    years.insert("1", {{{2024, 600}, {2025, 820}, {2026, 420}}, 0});
    years.insert("2", {{{2024, 200}, {2025, 300}, {2026, 152}}, 0});
    years.insert("3", {{{2025, 97}}, 0});
    years.insert("4", {{{2019, 310}}, 0});
    years.insert("5", {{{2025, 30}, {2026, 14}}, 0});
    run.setYearData(years);
    // With 2025 as the first year, item 1 keeps 820 + 420 = 1240 of its 1840 messages.
    run.setExportFrom(2025);
}

Dest dest(const QString& id, DestKind kind, const QString& title, const QString& subKey,
          const QString& path, const QString& symbol) {
    return {id, kind, title, subKey, path, symbol};
}

// With a reason, the pause stands at 1000 of 2492 messages. Without one the scope total is 0, so
// there is no total to measure the 1000 against.
PausedExport paused(std::optional<QString> reason, bool blocked) {
    PausedExport p;
    p.name = QStringLiteral("Dovane-Export_2026-03-12_1400");
    p.n = 1000;
    p.scopeTotal = reason ? 2492 : 0;
    p.reason = std::move(reason);
    // Assigned only when true; otherwise the field keeps its default.
    if (blocked) p.blocked = true;
    return p;
}

} // namespace

QString ExportStage::stage() const {
    return qEnvironmentVariable("DOVANE_GALLERY_STAGE", QStringLiteral("choice"));
}

QString ExportStage::screen() const {
    const QString s = stage();
    if (s.startsWith(QLatin1String("where"))) return QStringLiteral("where");
    if (s.startsWith(QLatin1String("paused"))) return QStringLiteral("paused");
    if (s.startsWith(QLatin1String("done"))) return QStringLiteral("done");
    return QStringLiteral("choice");
}

void ExportStage::setModel(Model* model) {
    model_ = model;
    // QML may assign null, which leaves nothing to fill.
    if (!model_) return;
    Model& m = *model_;
    ExportRunFlow& run = *m.exportRun();
    const QString s = stage();
    choice(m);
    if (s == QLatin1String("labels")) {
        run.setExportMode(1);
        run.setCatItems({{QStringLiteral("Tax 2025"), true, true},
                         {QStringLiteral("Clients"), true, false},
                         {QStringLiteral("Red"), false, false},
                         {QStringLiteral("Board meeting follow-ups"), false, false}});
    } else if (s == QLatin1String("reading")) {
        // The year data from choice() stays in place; this adds the reading flag and a progress of
        // 42 percent with its label.
        run.setYearsReading(true);
        m.setProgress(0.42);
        m.setProgressLabel(QStringLiteral("Work › Projects › Harbour bridge"));
    } else if (s == QLatin1String("failed")) {
        // choice() has already filled the years, so they are emptied before the failure is set.
        // Otherwise the shot would have both the counts and the failure.
        run.setYearData({});
        run.setYearsFailed(true);
        m.setErrorText(QStringLiteral("Outlook did not answer (error code: DV-101)"));
    } else if (s.startsWith(QLatin1String("where"))) {
        const QString home = QDir::homePath();
        run.setDests(
            {dest("documents", DestKind::documents, "dest.documents", "dest.documents.sub",
                  home + "/Documents/Dovane Exports", "folder"),
             dest("cloud:OneDrive-Contoso", DestKind::cloud, "OneDrive – Contoso", "dest.cloud.sub",
                  home + "/Library/CloudStorage/OneDrive-Contoso/Dovane Exports", "building.2"),
             dest("vol:NAS", DestKind::network, "NAS", "dest.network.sub",
                  "/media/NAS/Dovane Exports", "server.rack"),
             dest("vol:Stick", DestKind::external, "Stick", "dest.external.sub",
                  "/media/Stick/Dovane Exports", "externaldrive")});
        // The 2492 messages are the same number as in paused() and in the finished result, which
        // keeps the screens consistent with each other.
        run.setExportEstimate(ExportEstimate{1'200'000'000, 1'300'000'000, 2492, true});
        if (s == QLatin1String("where-cloud")) {
            // Relies on the order of the list set above: index 1 is the cloud folder, index 0 the
            // documents folder.
            run.selectDest(run.dests().at(1));
            run.setExportLabel(QStringLiteral("Harbour bridge"));
        } else {
            run.selectDest(run.dests().at(0));
        }
    } else if (s == QLatin1String("paused-disk")) {
        run.setPaused(paused(QStringLiteral("disk"), false));
    } else if (s == QLatin1String("paused-quit")) {
        PausedExport p = paused(QStringLiteral("interrupted"), false);
        p.quit = true;
        run.setPaused(p);
    } else if (s == QLatin1String("paused-limit")) {
        run.setPaused(paused(std::nullopt, true));
        m.setErrorText(m.t(QStringLiteral("exp.pause.notRestarted")));
    } else if (s == QLatin1String("paused-sidefile")) {
        run.setPaused(paused(QStringLiteral("interrupted"), false));
        // The same text key feeds both the message and its error code, so the two have to be
        // changed together.
        m.setErrorText(m.withCode(m.t(QStringLiteral("exp.pause.sideFile"),
                                      {{QStringLiteral("f"), QStringLiteral(".dovane-names.tsv")}}),
                                  ErrCode::exportFailure(QStringLiteral("exp.pause.sideFile"))));
    } else if (s.startsWith(QLatin1String("done"))) {
        ExportResult r;
        r.dest = QDir::homePath() + "/Documents/Dovane Exports/Dovane-Export_2026-03-12_1400";
        r.files = 2492;
        // Just "done-problems" counts as failed; "done-nohistory" is a successful export with one
        // more flag set.
        r.ok = s != QLatin1String("done-problems");
        r.notInHistory = s == QLatin1String("done-nohistory");
        if (!r.ok) {
            // The counts explain the gap to the scope: 2492 files + 3 + 1 + 12 + 2 = 2510. A
            // change to one of them has to be carried into scopeTotal.
            r.engineErrors = 3;
            r.invalid = 1;
            r.unaccounted = 12;
            r.partialDownloads = 2;
            r.abortCode = -9000;
            r.scopeTotal = 2510;
        }
        run.setExportResult(r);
    }
}
