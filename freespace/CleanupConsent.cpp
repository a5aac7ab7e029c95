/*
 * Switches the removal features on and off and records each decision. A change goes to the consent
 * log first, then to the model, then to the stored settings; a failed write is only reported in
 * the application log and does not undo the change. removalAllowed is the guard that tests the
 * main switch.
 */
#include "freespace/CleanupModel.h"

#include "foundation/AppInfo.h"
#include "foundation/Files.h"
#include "foundation/Log.h"
#include "foundation/Paths.h"
#include "foundation/State.h"
#include "foundation/Texts.h"
#include "platform/Clock.h"

#include <QLocale>

namespace {

// Every decision is kept even when its line is lost: the setting decides, the log only records.
void consent(const QString& text) {
    if (!CleanupModel::recordConsent(text))
        Log::i(QStringLiteral("Acordul nu a putut fi scris în ") + CleanupModel::consentLog());
}

void store(const char* key, bool on) {
    // If saving fails, the model already holds the new value, so it applies until the program ends
    // but may not survive a restart.
    if (!State::set(QString::fromLatin1(key), on ? QStringLiteral("1") : QStringLiteral("0")))
        Log::i(QStringLiteral("Setarea %1 nu a putut fi salvată").arg(QLatin1String(key)));
}

} // namespace

QString CleanupModel::consentLog() {
    return Paths::support() + QStringLiteral("cleanup-consent.log");
}

bool CleanupModel::recordConsent(const QString& text) {
    // The support folder has to exist before the append below can create the log in it.
    Paths::ensure();
    // The C locale keeps digits and layout the same on every system, so a stamp reads like
    // 2024-03-09 14:05:00 whatever the user's language.
    const QString stamp =
        QLocale::c().toString(platform::clock().now(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QString line =
        stamp + u'\t' + QStringLiteral("Dovane ") + AppInfo::version + u'\t' + text + u'\n';
    return Files::append(consentLog(), line.toUtf8());
}

void CleanupModel::turnOn() {
    consent(QStringLiteral("free-space: turned on (backup responsibility and Terms accepted)"));
    setEnabled(true);
    store("cleanupOn", true);
}

void CleanupModel::turnOff() {
    // Refused before anything is logged, so the log holds no "turned off" line for a switch that
    // stayed on.
    if (working()) {
        setError(AT(QStringLiteral("cl.off.busy")));
        return;
    }
    consent(QStringLiteral("free-space: turned off"));
    setEnabled(false);
    store("cleanupOn", false);
    resetFlow();
}

void CleanupModel::setExchange(bool on) {
    consent(on ? QStringLiteral("exchange: allowed (not tested by Dovane)")
               : QStringLiteral("exchange: not allowed"));
    setExchangeOn(on);
    store("cleanupExchange", on);
}

void CleanupModel::setPurgeOther(bool on) {
    consent(on ? QStringLiteral("purge-other-imap: allowed (only Gmail is tested by Dovane)")
               : QStringLiteral("purge-other-imap: not allowed"));
    setPurgeOtherOn(on);
    store("cleanupPurgeOther", on);
}

bool CleanupModel::removalAllowed() {
    if (enabled()) return true;
    // A refusal also sets the error text, so a caller only has to stop.
    setError(AT(QStringLiteral("cl.off.text")));
    return false;
}
