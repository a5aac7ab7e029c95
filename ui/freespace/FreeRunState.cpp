#include "ui/freespace/FreeRunState.h"

#include "freespace/CleanupDialogs.h"
#include "ui/window/SecondWindows.h"

#include <QPointer>

#include <algorithm>

QList<QMetaObject::Connection> FreeRunState::follow(Model& m) {
    return on(m.cleanup(), &CleanupModel::doneChanged, &CleanupModel::totalChanged,
              &CleanupModel::outcomeChanged, &CleanupModel::movedByRootChanged,
              &CleanupModel::busyChanged, &CleanupModel::busyTextChanged);
}

Cleanup::Outcome FreeRunState::outcome() const {
    return model() ? model()->cleanup()->outcome().value_or(Cleanup::Outcome{})
                   : Cleanup::Outcome{};
}

int FreeRunState::done() const {
    return model() ? model()->cleanup()->done() : 0;
}

int FreeRunState::barTo() const {
    return std::max(model() ? model()->cleanup()->total() : 0, 1);
}

QString FreeRunState::progressText() const {
    if (!model()) return {};
    return model()->t(QStringLiteral("cl.run.progress"),
                      {{QStringLiteral("d"), CleanupModel::number(done())},
                       {QStringLiteral("n"), CleanupModel::number(model()->cleanup()->total())}});
}

QString FreeRunState::movedLine() const {
    if (!model()) return {};
    const Cleanup::Outcome o = outcome();
    return model()->t(QStringLiteral("cl.done.text"),
                      {{QStringLiteral("c"), model()->countText(o.deleted)},
                       {QStringLiteral("s"), CleanupModel::size(o.bytesFreed)}});
}

bool FreeRunState::stopped() const {
    return outcome().cancelled;
}

QString FreeRunState::failedLine() const {
    const int failed = outcome().failed;
    if (!model() || failed < 1) return {};
    return model()->t(QStringLiteral("cl.done.failed"),
                      {{QStringLiteral("n"), CleanupModel::number(failed)}});
}

QString FreeRunState::unknownLine() const {
    const QList<Cleanup::Exclusion> skipped = outcome().skipped;
    const auto unknown =
        std::count_if(skipped.cbegin(), skipped.cend(), [](const Cleanup::Exclusion& x) {
            return x.reason == Cleanup::Reason::contentUnknown;
        });
    if (!model() || unknown < 1) return {};
    return model()->t(QStringLiteral("cl.done.unknown"),
                      {{QStringLiteral("n"), CleanupModel::number(unknown)}});
}

QString FreeRunState::skippedLine() const {
    const qsizetype skipped = outcome().skipped.size();
    if (!model() || skipped < 1) return {};
    return model()->t(QStringLiteral("cl.done.skipped"),
                      {{QStringLiteral("n"), CleanupModel::number(skipped)}});
}

bool FreeRunState::purgeOffered() const {
    return model() && model()->cleanup()->movedCount() >= 1;
}

bool FreeRunState::busy() const {
    return model() && model()->cleanup()->busy();
}

QString FreeRunState::busyText() const {
    return model() ? model()->cleanup()->busyText() : QString();
}

void FreeRunState::showWindow() {
    if (Ui::WindowDoor* review = Ui::secondWindows().review) review->show();
}

void FreeRunState::back() {
    if (!model()) return;
    if (Ui::WindowDoor* review = Ui::secondWindows().review) review->close();
    model()->cleanup()->resetFlow();
}

void FreeRunState::stop() {
    if (model()) model()->cleanup()->stop();
}

void FreeRunState::purgeNow() {
    if (!purgeOffered() || busy()) return;
    const Model& m = *model();
    const QPointer<CleanupModel> c = m.cleanup();
    const CleanupModel::RootIds moved = c->movedByRoot();
    CleanupDialogs::confirm(m.t(QStringLiteral("cl.purge.title"),
                                {{QStringLiteral("c"), m.countText(c->movedCount())}}),
                            m.t(QStringLiteral("cl.purge.text")),
                            m.t(QStringLiteral("cl.purge.yes")), m.t(QStringLiteral("cl.cancel")),
                            [c, moved](bool yes) {
                                // Asked again: the flow may have been reset while the question was
                                // open.
                                if (yes && c && c->movedByRoot() == moved) c->purge(moved);
                            });
}

void FreeRunState::finish() {
    if (model()) model()->cleanup()->resetFlow();
}
