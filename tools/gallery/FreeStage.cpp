/*
 * Stages the free-space tab in two steps around the tab's own start. setModel() sets what that
 * start must already find: the accounts, the section, the enabled switch and, for two stages, a
 * check that seems to be running. apply() comes afterwards and overwrites what the start left,
 * first the export list and then one branch per stage, fed by the sample builders above it. A
 * stage with no branch, such as "off", gets just the export list.
 */
#include "FreeStage.h"

#include "ui/freespace/FreeRunState.h"

#include <QTimer>

namespace {

Cleanup::Candidate candidate(const QString& acc, const QString& folder, int i, qint64 bytes) {
    Cleanup::Candidate c;
    c.meta.path = acc + u'/' + folder + u'/' + QString::number(i) + QStringLiteral(".eml");
    c.meta.outlookID = QString::number(1000 + i);
    c.meta.account = acc;
    c.meta.folder = folder;
    c.meta.received = QStringLiteral("2021-03-04 10:00:00");
    c.bytes = bytes;
    return c;
}

// Messages that may leave the mail client: two accounts, nested folders (13 rows: the list
// scrolls), one account kept out.
Cleanup::Plan summary() {
    Cleanup::Plan plan;
    int i = 0;
    // `i` is captured by reference and runs on between calls, so ids stay unique across folders:
    // the first call uses 1 to 312, the second 313 to 400, and the last ends at 983.
    const auto add = [&](const QString& acc, const QString& folder, int n, qint64 each) {
        for (int k = 0; k < n; ++k)
            plan.eligible.append(candidate(acc, folder, ++i, each));
    };
    add("ana.ionescu@gmail.com", "Inbox", 312, 41'000);
    add("ana.ionescu@gmail.com", "Inbox/Projects/Renovation", 88, 230'000);
    add("ana.ionescu@gmail.com", "Inbox/Projects/Quotes", 41, 120'000);
    add("ana.ionescu@gmail.com", "[Gmail]/Sent Mail", 205, 52'000);
    add("ana.ionescu@gmail.com", "Travel", 17, 610'000);
    add("ana.ionescu@gmail.com", "Newsletters", 120, 30'000);
    add("ana.ionescu@gmail.com", "Receipts", 60, 45'000);
    add("ana.ionescu@gmail.com", "Family", 31, 25'000);
    add("ana.ionescu@gmail.com", "Archive/2019", 14, 80'000);
    add("ana.ionescu@gmail.com", "Archive/2020", 22, 70'000);
    add("Lucru", "Clients/Acme", 64, 95'000);
    // Covers messages whose folder name is empty.
    add("Lucru", "", 9, 12'000);
    return plan;
}

// Fills every part of the done screen at once: a cancelled run with deleted and failed messages,
// plus five skipped ones under two different reasons.
Cleanup::Outcome outcome() {
    Cleanup::Outcome o;
    o.deleted = 412;
    o.bytesFreed = 38'400'000;
    o.failed = 2;
    o.cancelled = true;
    for (int k = 0; k < 3; ++k)
        o.skipped.append({QStringLiteral("Inbox/u%1.eml").arg(k), Cleanup::Reason::contentUnknown});
    for (int k = 0; k < 2; ++k)
        o.skipped.append({QStringLiteral("Inbox/c%1.eml").arg(k), Cleanup::Reason::hashChanged});
    return o;
}

SizeReport::Result sizes() {
    SizeReport::Result r;
    r.folders = {
        {"[Gmail]/All Mail", 8'412, 2'610'000'000}, {"Pe acest Mac / Inbox", 3'120, 940'000'000},
        {"[Gmail]/Sent Mail", 1'844, 410'000'000},  {"Projects/Renovation", 512, 380'000'000},
        {"Newsletters", 2'205, 96'000'000},         {"Drafts", 3, 0}};
    r.categories = {{"Clients", 940, 720'000'000}, {"Family", 310, 1'200'000'000}};
    // The sum of the folder rows alone: 8412 + 3120 + 1844 + 512 + 2205 + 3 = 16096 messages, and
    // their bytes add up to 4,436,000,000. The categories are not added in, so a changed folder
    // row has to be carried over here.
    r.total = {QString(), 16'096, 4'436'000'000};
    r.overlapping = true;
    return r;
}

} // namespace

QString FreeStage::stage() const {
    return qEnvironmentVariable("DOVANE_GALLERY_STAGE", QStringLiteral("off"));
}

void FreeStage::setModel(Model* model) {
    model_ = model;
    if (!model_) return;
    // The scan's accounts: one of them is in no export.
    model_->scan()->setAccountTypes(
        {{"ana.ionescu@gmail.com", "imap"}, {"Lucru", "exchange"}, {"Pe acest Mac", "local"}});
    CleanupModel& c = *model_->cleanup();
    const QString s = stage();
    // The prefix takes in all the size stages, from "sizes" to "sizes-run".
    if (s.startsWith(u"sizes")) c.setSection(CleanupModel::Section::sizes);
    // Only "off", also the default without the variable, leaves the feature disabled.
    c.setEnabled(s != u"off");
    // Check 1 that the tab starts meets one already running and waits for it.
    if (s == u"checks" || s == u"picks") c.setSummaryBusy(true);
    if (s == u"picks") c.setProFolder(CleanupModel::ProFolderSel{"Lucru", "Clients/Acme"});
}

void FreeStage::apply() {
    if (!model_) return;
    CleanupModel& c = *model_->cleanup();
    const QString s = stage();
    // Set before the branches, because "readonly" and the done stages take the first export's root
    // with constFirst(), which needs a list that is not empty.
    c.setExports(
        {{QStringLiteral("/home/ana/Documents/Dovane Exports/Dovane-Export_2026-03-10_0915/"),
          QStringLiteral("2026-03-10 09:15 · Dovane-Export_2026-03-10_0915")}});
    if (s == u"checks" || s == u"picks") {
        c.setCheckPct(42);
        c.setLegacyCount(1);
    } else if (s == u"readonly") {
        // An empty plan, so the read-only export is all there is to show.
        c.setSummary(Cleanup::Plan{});
        c.setReadOnlyRoots({c.exports().constFirst().root});
    } else if (s == u"presence" || s == u"waiting" || s == u"summary") {
        // Three stages share this plan; "presence" and "waiting" each add one sign of work still
        // going on.
        c.setSummary(summary());
        if (s == u"presence") c.setPresencePct(63);
        if (s == u"waiting") c.setWaitingOutlook(true);
    } else if (s == u"review") {
        c.setStage(CleanupModel::Stage::review);
    } else if (s == u"running") {
        c.setStage(CleanupModel::Stage::running);
        c.setBusy(true);
        c.setTotal(1291);
        c.setDone(175);
    } else if (s == u"done" || s == u"purge" || s == u"purged" || s == u"purging") {
        // The purge stages are variants of the finished run, so they all start from the same
        // outcome and the same moved messages.
        c.setStage(CleanupModel::Stage::done);
        c.setOutcome(outcome());
        // The moved ids are grouped under the root of the export staged above; another root would
        // not belong to any listed export.
        c.setMovedByRoot({{c.exports().constFirst().root, {"1001", "1002", "1003"}}});
        // A purge whose engine answered for only some of the messages.
        if (s == u"purged") {
            c.setMessage(CleanupModel::purgeText(455, 2));
            c.setError(CleanupModel::unansweredText(50));
        }
        if (s == u"purging") {
            c.setBusyText(model_->t("cl.busy.purge"));
            c.setBusy(true);
        }
        // Asked once the outcome was drawn: the question's own event loop draws only itself.
        if (s == u"purge")
            QTimer::singleShot(300, this, [this] {
                // Owned by this object, so it outlives the lambda. The timer has this object as
                // its context too: if the stage is destroyed within the 300 ms, the question is
                // not asked.
                auto* run = new FreeRunState(this);
                run->setModel(model_);
                run->purgeNow();
            });
    } else if (s == u"records") {
        // A cut run's record that could not be read, and a run that could not write its own.
        const QString record =
            QStringLiteral("~/Library/Application Support/Dovane/cleanup-run.tsv");
        // The plan is staged as well, so both notices appear together with a filled list.
        c.setSummary(summary());
        c.setMessage(model_->t("cl.recovered.unread", {{"p", record + ".unread-20260314-093012"}}));
        c.setError(model_->t("cl.err.record", {{"p", record}}));
    } else if (s == u"sizes-measuring") {
        c.setSizeAccount(QStringLiteral("Pe acest Mac"));
        // Measuring sets both flags, its own and the controller's general one; "sizes-waiting"
        // below sets just the general one, for a different job that holds the controller.
        c.setSizeBusy(true);
        c.setBusy(true);
        c.setSizeFraction(0.37);
    } else if (s == u"sizes") {
        c.setSizeResult(sizes());
    } else if (s == u"sizes-waiting") {
        c.setBusyText(model_->t("cl.busy.purge"));
        c.setBusy(true);
    } else if (s == u"sizes-run") {
        c.setBusyText(model_->t("cl.busy.prep")); // left by the review before the run
        // The section stays on sizes while a removal run is under way, so this shows the sizes
        // page during a run.
        c.setStage(CleanupModel::Stage::running);
        c.setBusy(true);
    }
}
