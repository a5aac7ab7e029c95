/*
 * Tabs travel as stored texts: the bar takes them from `tabs` and hands one back to `title` or
 * `go`, while `active` and `usable` are worked out from the model at each read.
 */
#include "ui/shell/TabStrip.h"

QStringList TabStrip::tabs() {
    QStringList out;
    for (NavTab t : {NavTab::scan, NavTab::automation, NavTab::exportTab, NavTab::cleanup,
                     NavTab::history, NavTab::about})
        out << rawValue(t);
    return out;
}

// These signals cover what `active` and `usable` read; a new input to either needs its signal
// here, or the bar keeps showing the old value.
QList<QMetaObject::Connection> TabStrip::follow(Model& m) {
    return on(&m, &Model::activeTabChanged, qOverload<>(&Model::stepChanged),
              &Model::restoringChanged) +
           on(m.cleanup(), &CleanupModel::workingChanged);
}

QString TabStrip::active() const {
    return model() ? rawValue(model()->activeTab()) : QString();
}

bool TabStrip::rule(Step step, bool cleanupWorking, bool restoring) {
    return (step == Step::home || step == Step::ready) && !cleanupWorking && !restoring;
}

bool TabStrip::usable() const {
    return model() && rule(model()->step(), model()->cleanup()->working(), model()->restoring());
}

QString TabStrip::title(const QString& tab) const {
    return model() ? model()->t(QStringLiteral("tab.") + tab) : tab;
}

// A text that names no tab is ignored.
void TabStrip::go(const QString& tab) {
    if (const std::optional<NavTab> t = navTabFromRaw(tab); t && model()) model()->goTab(*t);
}
