#include "export/Destinations.h"
#include "export/ExportAccounts.h"
#include "export/ExportCheck.h"
#include "export/ExportWatch.h"
#include "foundation/History.h"
#include "foundation/State.h"
#include "model/KnownExports.h"
#include "model/Model.h"
#include "platform/Clock.h"
#include "platform/OffMain.h"

#include <QPointer>

namespace {

constexpr qint64 kLightCheckEveryMs = 120'000;

} // namespace

void KnownExports::checkExportLight(bool force) {
    using Kind = ExportState::Kind;
    const QString root = lastExport().root;
    if (root.isEmpty()) {
        setExportState(ExportState::of(Kind::none));
        return;
    }
    if (State::get(QStringLiteral("exportIgnoredRoot")) == root) {
        setExportState(ExportState::of(Kind::ignored));
        model_.health()->buildAttention();
        return;
    }
    const Kind kind = exportState().kind;
    if (kind == Kind::checking) return;
    const QDateTime now = platform::clock().now();
    const bool recent =
        lastLightCheck_.isValid() && lastLightCheck_.msecsTo(now) < kLightCheckEveryMs;
    if (!force && recent && kind != Kind::unknown && kind != Kind::none) return;
    lastLightCheck_ = now;
    if (kind == Kind::none || kind == Kind::ignored) setExportState(ExportState::of(Kind::unknown));

    const int expected = lastExport().count;
    ++lightChecks_;
    platform::offMain(
        this,
        [root, expected] {
            const ExportState result = ExportCheck::light(root, expected);
            // Remember whether the volume that holds it is a network or an external one, so
            // the place can still be named once it is unplugged. Done here, off the window's
            // thread, since the classification may look at the folder.
            if (result.kind == Kind::ok) Destinations::kind(root, true);
            return result;
        },
        [this, root](const ExportState& result) {
            --lightChecks_;
            // A result for an export that is no longer the last one, or that a full
            // verification took over meanwhile, is dropped.
            if (lastExport().root != root || exportState().kind == Kind::checking) return;
            setExportState(result);
            if (result.kind == Kind::ok) {
                const QString stamp = History::stamp();
                setExportCheckedAt(stamp);
                State::set(QStringLiteral("exportCheckedAt"), stamp);
            }
            model_.health()->buildAttention();
        });
}

void KnownExports::refreshEarlierStates() {
    QStringList earlier;
    for (const ExportInfo& e : earlierExports())
        earlier.append(e.root);
    QStringList all = earlier;
    if (!lastExport().root.isEmpty()) all.append(lastExport().root);
    if (all.isEmpty()) {
        setEarlierStates({});
        return;
    }
    struct Found {
        StateByRoot states;
        AccountsByRoot accounts;
    };
    platform::offMain(
        this,
        [earlier, all] {
            Found found;
            for (const QString& root : earlier)
                found.states.insert(root, ExportCheck::presence(root));
            for (const QString& root : all) {
                const QStringList names = ExportAccounts::fromDisk(root);
                if (!names.isEmpty()) found.accounts.insert(root, names);
            }
            return found;
        },
        [this](const Found& found) {
            setEarlierStates(found.states);
            setExportAccCache(found.accounts);
        });
}

void KnownExports::exportEnvChanged(bool volume) {
    checkExportLight(volume);
    refreshEarlierStates();
    if (!volume) followLastExport();
    model_.cleanup()->followExports();
}

void KnownExports::followLastExport() {
    const QString root = lastExport().root;
    if (root.isEmpty()) return;
    platform::offMain(
        this, [root] { return ExportCheck::presence(root).isPresent(); },
        [this, root](bool present) {
            const ExportState shown = exportState();
            // Only a state that tells whether the folder is there can be wrong about it.
            const bool tells = shown.isPresent() || shown.isGone();
            if (lastExport().root == root && lightChecks_ == 0 && tells &&
                present != shown.isPresent())
                checkExportLight(true);
        });
}

void KnownExports::watchVolumes() {
    QPointer<KnownExports> self(this);
    exportWatch_ = std::make_shared<ExportWatch>([self](bool volume) {
        if (self) self->exportEnvChanged(volume);
    });
}
