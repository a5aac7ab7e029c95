#include "ui/freespace/KeepRulesState.h"

#include "freespace/CleanupDialogs.h"
#include "model/Model.h"

#include <QPointer>

#include <algorithm>

QList<QMetaObject::Connection> KeepRulesState::follow(Model& model) {
    return on(model.cleanup(), &CleanupModel::filtersChanged, &CleanupModel::pickedChanged) +
           on(&model, &Model::modeChanged);
}

bool KeepRulesState::unreadOn() const {
    return model() && model()->cleanup()->filters().excludeUnread;
}

bool KeepRulesState::flaggedOn() const {
    return model() && model()->cleanup()->filters().excludeFlagged;
}

bool KeepRulesState::recentOn() const {
    return days() >= 1;
}

int KeepRulesState::days() const {
    return model() ? model()->cleanup()->filters().minAgeDays : 0;
}

QString KeepRulesState::counted(const QString& title, bool on, int n) const {
    return on && n >= 1 ? title + QStringLiteral(" (") + CleanupModel::number(n) + u')' : title;
}

QString KeepRulesState::unreadLabel() const {
    if (!model()) return {};
    return counted(model()->t(QStringLiteral("fr.keep.unread")), unreadOn(),
                   model()->cleanup()->picked().keptUnread);
}

QString KeepRulesState::flaggedLabel() const {
    if (!model()) return {};
    return counted(model()->t(QStringLiteral("fr.keep.flagged")), flaggedOn(),
                   model()->cleanup()->picked().keptFlagged);
}

QString KeepRulesState::recentLabel() const {
    if (!model()) return {};
    if (!recentOn()) return model()->t(QStringLiteral("fr.keep.recent0"));
    return counted(model()->t(QStringLiteral("fr.keep.recent"), {{"d", QString::number(days())}}),
                   true, model()->cleanup()->picked().keptRecent);
}

bool KeepRulesState::stepperShown() const {
    return model() && model()->mode() != AppMode::standard && recentOn();
}

bool KeepRulesState::keptByYouShown() const {
    return model() && model()->cleanup()->picked().keptByUserCount >= 1;
}

QString KeepRulesState::keptByYouText() const {
    if (!model()) return {};
    return model()->t(QStringLiteral("fr.keptbyyou"),
                      {{"n", CleanupModel::number(model()->cleanup()->picked().keptByUserCount)}});
}

void KeepRulesState::toggle(bool on, const QString& whatKey, Change turnOn, Change turnOff) {
    if (!model()) return;
    CleanupModel* c = model()->cleanup();
    if (!on) {
        Cleanup::Filters f = c->filters();
        turnOn(f);
        c->setFilters(f);
        return;
    }
    const QString what = model()->t(whatKey);
    const QPointer<CleanupModel> cleanup(c);
    CleanupDialogs::confirm(model()->t(QStringLiteral("fr.keep.off.title"), {{"w", what}}),
                            model()->t(QStringLiteral("fr.keep.off.text"), {{"w", what}}),
                            model()->t(QStringLiteral("cl.keep.off.yes")),
                            model()->t(QStringLiteral("cl.cancel")),
                            [cleanup, turnOff](bool confirmed) {
                                if (!confirmed || !cleanup) return;
                                // The rules as they are when the answer comes; only this one
                                // changes.
                                Cleanup::Filters f = cleanup->filters();
                                turnOff(f);
                                cleanup->setFilters(f);
                            });
}

void KeepRulesState::toggleUnread() {
    toggle(
        unreadOn(), QStringLiteral("fr.what.unread"),
        [](Cleanup::Filters& f) { f.excludeUnread = true; },
        [](Cleanup::Filters& f) { f.excludeUnread = false; });
}

void KeepRulesState::toggleFlagged() {
    toggle(
        flaggedOn(), QStringLiteral("fr.what.flagged"),
        [](Cleanup::Filters& f) { f.excludeFlagged = true; },
        [](Cleanup::Filters& f) { f.excludeFlagged = false; });
}

void KeepRulesState::toggleRecent() {
    // Back on, it keeps the last 30 days, whatever it kept before.
    toggle(
        recentOn(), QStringLiteral("fr.what.recent"),
        [](Cleanup::Filters& f) { f.minAgeDays = recentDefault; },
        [](Cleanup::Filters& f) { f.minAgeDays = 0; });
}

void KeepRulesState::setDays(int days) {
    if (!model() || !recentOn()) return;
    Cleanup::Filters f = model()->cleanup()->filters();
    f.minAgeDays = std::clamp(days, minDays, maxDays);
    model()->cleanup()->setFilters(f);
}

void KeepRulesState::resetKept() {
    if (!model()) return;
    CleanupModel* c = model()->cleanup();
    FreeSelection choice = c->choice();
    choice.keptByUser.clear();
    c->setChoice(choice);
}
