/*
 * Tracks whether the controller is working and takes the free-up flow back to its start.
 * Background jobs are counted by beginJob and endJob, and that count drives `busy`; noteWorking
 * combines it with size measurement and the running stage, and signals only when the combined
 * answer flips. readSettings calls resetFlow when the permission goes from on to off, and
 * pctReporter carries percentages from a job's thread to the main thread.
 */
#include "freespace/CleanupModel.h"

#include "foundation/EnumText.h"
#include "foundation/State.h"
#include "freespace/RestoreRun.h"
#include "platform/OffMain.h"

#include <QPointer>

#include <algorithm>
#include <atomic>

namespace {

const EnumTexts<CleanupModel::Section, 4> kSections{{{CleanupModel::Section::free, "free"},
                                                     {CleanupModel::Section::bin, "bin"},
                                                     {CleanupModel::Section::archive, "archive"},
                                                     {CleanupModel::Section::sizes, "sizes"}}};

// An opt-in counts only when its setting holds exactly "1".
bool optedIn(const char* key) {
    return State::get(QString::fromLatin1(key)) == u"1";
}

} // namespace

QString CleanupModel::sectionText(Section section) {
    return textOf(kSections, section);
}

std::optional<CleanupModel::Section> CleanupModel::sectionFrom(const QString& raw) {
    return valueOf(kSections, raw);
}

CleanupModel::CleanupModel(QObject* parent) : QObject(parent) {
    readSettings();
    connect(this, &CleanupModel::busyChanged, this, &CleanupModel::noteWorking);
    connect(this, &CleanupModel::sizeBusyChanged, this, &CleanupModel::noteWorking);
    connect(this, &CleanupModel::stageChanged, this, &CleanupModel::noteWorking);
    // Connected after noteWorking, so workingChanged goes out before a postponed check 2 starts.
    connect(this, &CleanupModel::busyChanged, this, [this] {
        if (!busy() && presenceAfterJob_) refinePresence();
    });
    RestoreRun& restore = RestoreRun::shared();
    connect(&restore, &RestoreRun::phaseChanged, this, [this, &restore] {
        if (restore.phase() == RestoreRun::Phase::finished) restoreEnded();
    });
}

CleanupModel::~CleanupModel() = default;

void CleanupModel::readSettings() {
    // Read before setEnabled overwrites it; in the constructor it is false, so the first read
    // never resets the flow.
    const bool wasOn = enabled();
    setEnabled(optedIn("cleanupOn"));
    setExchangeOn(optedIn("cleanupExchange"));
    setPurgeOtherOn(optedIn("cleanupPurgeOther"));
    // Turned off meanwhile: nothing of a review made while it was on stays.
    if (wasOn && !enabled()) resetFlow();
}

bool CleanupModel::working() const {
    return busy() || sizeBusy() || stage() == Stage::running || jobs_ > 0;
}

void CleanupModel::beginJob() {
    ++jobs_;
    setBusy(true);
}

void CleanupModel::endJob() {
    // With two jobs under way, the first to end leaves 1 and `busy` stays on; an unmatched call
    // stops at 0.
    jobs_ = std::max(jobs_ - 1, 0);
    setBusy(jobs_ > 0);
    noteWorking();
}

void CleanupModel::noteWorking() {
    if (working() == wasWorking_) return;
    // Stored before the signal, so a slot that leads back here finds no change and does not signal
    // twice.
    wasWorking_ = working();
    emit workingChanged();
}

void CleanupModel::resetFlow() {
    if (stage() == Stage::running) return;
    ++flowToken_;
    setStage(Stage::pick);
    setPlan(std::nullopt); // works out `picked` again
    setChoice(FreeSelection{});
    setProFolder(std::nullopt);
    setProYear(std::nullopt);
    setOutcome(std::nullopt);
    setMovedByRoot({});
    runMoved_.clear();
    rootOf_.clear();
    held_.clear();
    setMessage(std::nullopt);
    setError(std::nullopt);
    // Clears a `busy` set without a counted job; with one counted, endJob clears it.
    if (jobs_ == 0) setBusy(false);
    setSummary(std::nullopt);
    stopOutlookPoll();
    setWaitingOutlook(false);
}

Cleanup::Progress CleanupModel::pctReporter() {
    // Starts at -1 so that 0 percent is posted too.
    auto last = std::make_shared<std::atomic<int>>(-1);
    return [last, self = QPointer<CleanupModel>(this)](qsizetype done, qsizetype total) {
        if (total < 1) return;
        // Multiplied in 64 bits, then rounded down: 5 of 300 gives 1, and a count past the total
        // gives 100.
        const int percent = int(std::min<qint64>(qint64(done) * 100 / total, 100));
        if (last->exchange(percent) == percent) return;
        platform::onMain([self, percent] {
            // Tested on the main thread, where the controller lives, so it cannot go away between
            // the test and the call.
            if (self) self->setCheckPct(percent);
        });
    };
}
