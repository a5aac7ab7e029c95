/*
 * Guards a running export against sleep, a closed Outlook and a full disk. Sleep freezes the
 * engine, and waking thaws it after a delay and a new look at Outlook and the free space. diskStop
 * and outlookClosedStop record why the engine was stopped and keep the same stop from being
 * repeated. Outside the exporting step these methods do nothing.
 */
#include "export/Exporter.h"
#include "foundation/Log.h"
#include "foundation/Paths.h"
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

void Model::sleepBegan() {
    if (step() != Step::exporting) return;
    engine_.freeze();
    Log::i(QStringLiteral("somn: Mac-ul intră în somn în timpul exportului; motorul e înghețat"));
}

void Model::wokeUp() {
    if (step() != Step::exporting || !engine_.frozen()) return;
    Log::i(QStringLiteral("trezire: aștept 5 secunde, apoi verific Outlook și discul înainte să "
                          "redau motorul"));
    timers().after(wakeDelayMs, this, [this] {
        // Asked again because the export may have ended, or the engine been thawed, during the
        // five seconds.
        if (step() != Step::exporting || !engine_.frozen()) return;
        if (platform::runningApps().running(platform::mailClientId).isEmpty()) {
            outlookQuitDuringExport();
            return;
        }
        if (stagingRoomy()) {
            engine_.thaw();
            Log::i(QStringLiteral("trezire: motorul redat"));
        } else {
            // Set before the cancel, so the reason is already known when the engine ends.
            diskStop = true;
            engine_.cancel();
        }
    });
}

void Model::outlookQuitDuringExport() {
    if (step() != Step::exporting || outlookClosedStop) return;
    outlookClosedStop = true;
    Log::i(QStringLiteral(
        "export: Outlook a fost închis de om; opresc motorul ca să nu repornească Outlook"));
    engine_.halt(); // a frozen or terminated engine could still start the client again
}

void Model::guardDisk() {
    if (step() != Step::exporting || diskStop) return;
    const QDateTime now = platform::clock().now();
    // Limits how often the disk is asked: a call 2000 ms after the last check is skipped, one at
    // 2001 ms checks. The first call passes because the stamp is not valid yet.
    if (lastDiskCheck.isValid() && lastDiskCheck.msecsTo(now) <= diskCheckEveryMs) return;
    lastDiskCheck = now;
    const auto free = Exporter::availableBytes(Paths::staging());
    // Unknown free space does not stop the export.
    if (free && *free < Exporter::reserveBytes) {
        diskStop = true;
        engine_.cancel();
    }
}
