/*
 * Measures the size of one mail account in the background and shows its progress. The worker and a
 * main-thread timer share a progress file: the worker is given its path, and the timer polls it
 * for a fraction. sizeDone ends both and publishes the result.
 */
#include "freespace/CleanupModel.h"

#include "engine/Awake.h"
#include "engine/UserTemp.h"
#include "foundation/Texts.h"
#include "platform/OffMain.h"

#include <QFile>

namespace {

QStringList sortedNames(const CleanupModel::AccountMap& accounts) {
    QStringList names = accounts.keys();
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// Offers the account names in sorted order, asking for them in the background only when none are
// known. An account already selected is kept.
void CleanupModel::loadSizeAccounts(const AccountMap& known) {
    const auto offer = [this](const QStringList& names) {
        setSizeAccounts(names);
        if (sizeAccount().isEmpty() && !names.isEmpty()) setSizeAccount(names.front());
    };
    if (!known.isEmpty()) {
        offer(sortedNames(known));
        return;
    }
    platform::offMain(
        this, [] { return sortedNames(fetchAccountInfo().types); }, offer);
}

void CleanupModel::measure() {
    // Shares the job state with review and run, so a measurement does not start while either is
    // under way.
    if (busy() || sizeBusy() || sizeAccount().isEmpty()) return;
    beginJob();
    setBusyText(STR().value(QStringLiteral("cl.sz.busy")));
    setSizeBusy(true);
    setSizeResult(std::nullopt);
    setError(std::nullopt);
    setSizeFraction(std::nullopt);
    Awake::begin(QStringLiteral("Raport de dimensiune Dovane"));
    // Made private and under a new name, so nothing prepared by someone else is read as progress.
    const QString progress =
        UserTemp::makePrivateFile(QStringLiteral("dovane-size-prog-"), QStringLiteral(".txt"));
    sizeTimer_ = std::make_unique<QTimer>();
    sizeTimer_->setInterval(timings_.sizePoll);
    connect(sizeTimer_.get(), &QTimer::timeout, this, [this, progress] {
        // A poll that yields no fraction leaves the last one shown.
        if (const std::optional<double> f = SizeReport::fraction(progress)) setSizeFraction(*f);
    });
    sizeTimer_->start();
    platform::offMain(
        this,
        [account = sizeAccount(), progress] { return SizeReport::measure(account, progress); },
        [this, progress](const std::optional<SizeReport::Result>& result) {
            sizeDone(result, progress);
        });
}

void CleanupModel::sizeDone(const std::optional<SizeReport::Result>& result,
                            const QString& progress) {
    // The timer goes first, so no poll reads the file after it is removed.
    sizeTimer_.reset();
    if (!progress.isEmpty()) QFile::remove(progress);
    setSizeBusy(false);
    endJob();
    setSizeFraction(std::nullopt);
    Awake::end();
    setSizeResult(result);
    // An empty result means the measurement failed. The error is set only if its text exists, so
    // no blank error appears.
    if (!result) {
        if (const auto text = STR().constFind(QStringLiteral("cl.sz.err"));
            text != STR().constEnd())
            setError(*text);
    }
}
