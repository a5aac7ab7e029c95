/*
 * Keeps a count of saves tied to one launch of the mail client, as two settings: the launch time
 * and the count. The other functions get the count through saves(), which first resets it when the
 * client has been launched anew.
 */
#include "engine/OutlookSession.h"

#include "foundation/State.h"
#include "foundation/TableReading.h"
#include "platform/RunningApps.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace OutlookSession {
namespace {

const QString launchKey = QStringLiteral("outlookLaunch");
const QString savesKey = QStringLiteral("outlookSaves");

void storeSaves(qint64 n) {
    State::set(savesKey, QString::number(n));
}

} // namespace

std::optional<double> launch() {
    const auto apps = platform::runningApps().running(platform::mailClientId);
    return apps.isEmpty() ? std::nullopt : apps.front().launched;
}

qint64 saves() {
    const auto now = launch();
    if (!now) return 0;
    bool ok = false;
    double stored = State::get(launchKey).toDouble(&ok);
    // Missing or damaged text counts as 0, far from a real launch time, so a new count starts.
    if (!ok || !std::isfinite(stored)) stored = 0;
    if (std::abs(*now - stored) > 2.0) {
        State::set(launchKey, QString::number(*now, 'g', QLocale::FloatingPointShortest));
        storeSaves(0);
        return 0;
    }
    return Tables::readInt(State::get(savesKey));
}

void add(qint64 n) {
    if (n < 1 || !launch()) return;
    storeSaves(saves() + n);
}

qint64 left() {
    return std::max<qint64>(0, budget - saves());
}

void markExhausted() {
    if (!launch()) return;
    // max keeps a count already above the budget: 400 becomes 1000, 1200 stays 1200.
    storeSaves(std::max<qint64>(saves(), budget));
}

} // namespace OutlookSession
