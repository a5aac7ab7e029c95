#include "freespace/CleanupModel.h"

#include "engine/Awake.h"
#include "foundation/History.h"
#include "foundation/Log.h"
#include "foundation/Texts.h"
#include "freespace/EngineGateway.h"
#include "freespace/Purge.h"
#include "platform/OffMain.h"

#include <QPointer>

#include <algorithm>
#include <utility>

namespace {

constexpr int kBatch = 50;

struct Counts {
    int purged = 0;
    int skipped = 0;
};

} // namespace

void CleanupModel::purge(const RootIds& byRoot) {
    QList<std::pair<QString, QStringList>> entries;
    for (auto it = byRoot.cbegin(); it != byRoot.cend(); ++it)
        if (!it.value().isEmpty()) entries.append({it.key(), it.value()});
    if (entries.isEmpty() || busy() || !removalAllowed()) return;
    setBusy(true);
    setBusyText(STR().value(QStringLiteral("cl.busy.purge")));
    setError(std::nullopt);
    setMessage(std::nullopt);
    Awake::begin(QStringLiteral("Free up Dovane: eliberare"));

    const auto work = [entries]() mutable {
        std::sort(entries.begin(), entries.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        Counts counts;
        for (const auto& [root, ids] : std::as_const(entries)) {
            EngineGateway gateway(Cleanup::DeleteMode::trash);
            const Cleanup::PurgeOutcome result =
                Cleanup::purge(root, QSet<QString>(ids.cbegin(), ids.cend()), gateway, kBatch);
            counts.purged += result.purged;
            counts.skipped += int(result.skipped.size());
            if (!History::append(QStringLiteral("purge"), QString::number(result.purged),
                                 QString::number(result.skipped.size()), root))
                Log::i(QStringLiteral("Istoricul nu a putut fi scris: purge ") + root);
        }
        return counts;
    };
    platform::offMain(nullptr, work, [self = QPointer<CleanupModel>(this)](Counts counts) {
        if (self)
            self->endPurge(counts.purged, counts.skipped);
        else
            Awake::end();
    });
}

void CleanupModel::endPurge(int purged, int skipped) {
    setBusy(false);
    Awake::end();
    setMessage(purgeText(purged, skipped));
}

QString CleanupModel::purgeText(int purged, int skipped) {
    QString text = STR()
                       .value(QStringLiteral("cl.purge.done"), QStringLiteral("{c}"))
                       .replace(QStringLiteral("{c}"), countText(purged));
    if (skipped > 0)
        text += u' ' + STR()
                           .value(QStringLiteral("cl.purge.skipped"), QStringLiteral("{n}"))
                           .replace(QStringLiteral("{n}"), QString::number(skipped));
    return text;
}
