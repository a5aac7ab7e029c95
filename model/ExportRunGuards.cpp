/*
 * Guards a running export against sleep, a closed Outlook and a full staging disk; the handlers do
 * nothing outside the exporting step. Sleep freezes the engine, and waking thaws it after a delay
 * if Outlook runs and staging has room. diskStop_ and outlookClosedStop_ remember which stop was
 * made, and launchExport() resets both before the engine runs.
 */
#include "export/Exporter.h"
#include "foundation/Log.h"
#include "foundation/Paths.h"
#include "model/ExportRunFlow.h"
#include "model/Model.h"
#include "platform/Clock.h"
#include "platform/RunningApps.h"

namespace {

constexpr int wakeDelayMs = 5000;
constexpr qint64 diskCheckEveryMs = 2000;

// Free space in staging is enough to go on: unknown, or at least the reserve.
bool stagingRoomy() {
    const auto free = Exporter::availableBytes(Paths::staging());
    return !free || *free >= Exporter::reserveBytes;
}

} // namespace

void ExportRunFlow::sleepBegan() {
    if (model_.step() != Step::exporting) return;
    engine().freeze();
    Log::i(QStringLiteral("somn: Mac-ul intră în somn în timpul exportului; motorul e înghețat"));
}

void ExportRunFlow::wokeUp() {
    if (model_.step() != Step::exporting || !engine().frozen()) return;
    Log::i(QStringLiteral("trezire: aștept 5 secunde, apoi verific Outlook și discul înainte să "
                          "redau motorul"));
    timers().after(wakeDelayMs, this, [this] {
        // Tested again because the export can end, or the engine be thawed, during the delay.
        if (model_.step() != Step::exporting || !engine().frozen()) return;
        if (platform::runningApps().running(platform::mailClientId).isEmpty()) {
            outlookQuitDuringExport();
            return;
        }
        if (stagingRoomy()) {
            engine().thaw();
            Log::i(QStringLiteral("trezire: motorul redat"));
        } else {
            diskStop_ = true;
            engine().cancel();
        }
    });
}

void ExportRunFlow::outlookQuitDuringExport() {
    if (model_.step() != Step::exporting || outlookClosedStop_) return;
    outlookClosedStop_ = true;
    Log::i(QStringLiteral(
        "export: Outlook a fost închis de om; opresc motorul ca să nu repornească Outlook"));
    engine().halt(); // a frozen or terminated engine could still start the client again
}

void ExportRunFlow::guardDisk() {
    if (model_.step() != Step::exporting || diskStop_) return;
    const QDateTime now = platform::clock().now();
    // The limit itself still skips: 2000 ms after the last check nothing happens, at 2001 ms the
    // disk is read. launchExport() invalidates the time, so a run's first tick checks at once.
    if (lastDiskCheck_.isValid() && lastDiskCheck_.msecsTo(now) <= diskCheckEveryMs) return;
    lastDiskCheck_ = now;
    const auto free = Exporter::availableBytes(Paths::staging());
    // Unknown free space does not stop the engine.
    if (free && *free < Exporter::reserveBytes) {
        diskStop_ = true;
        engine().cancel();
    }
}
