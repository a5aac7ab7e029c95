#include "model/SilentRun.h"

#include "engine/Engine.h"
#include "engine/EngineOrphan.h"
#include "foundation/Paths.h"
#include "foundation/State.h"
#include "foundation/TableReading.h"

namespace SilentRun {
namespace {

const QString kReasonKey = QStringLiteral("lastSkipReason");

// Keeps what the engine's answer says about the run: the refusal reason after "ERR" ("other"
// when none is given), the empty text after "OK". A busy engine and any other answer leave the
// record as it was.
void record(const QString& output) {
    const QString first = Tables::splitLines(output).value(0); // before any kind of line break
    if (first.startsWith(QLatin1String("ERR"))) {
        const QStringList fields = first.split(u'\t');
        const QString reason = fields.size() >= 2 ? fields[1] : QStringLiteral("other");
        if (reason == QLatin1String("busy")) return; // another task runs; the last reason stays
        State::set(kReasonKey, reason);
    } else if (first.startsWith(QLatin1String("OK"))) {
        State::set(kReasonKey, QString()); // the last run was not skipped
    }
}

} // namespace

void run() {
    Paths::ensure();
    EngineOrphan::reap(EngineOrphan::defaultHint());
    record(Engine::runSync({QStringLiteral("silent")}));
}

} // namespace SilentRun
