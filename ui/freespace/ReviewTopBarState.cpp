#include "ui/freespace/ReviewTopBarState.h"

#include "model/Model.h"

#include <algorithm>

QList<QMetaObject::Connection> ReviewTopBarState::follow(Model& model) {
    return on(model.cleanup(), &CleanupModel::pickedChanged, &CleanupModel::busyChanged);
}

QString ReviewTopBarState::summaryLine() const {
    const Model* m = model();
    if (!m) return {};
    const CleanupModel& c = *m->cleanup();
    const int n = c.eligibleCount();
    if (n >= 1) {
        // What the exports hold can only count fewer than the chosen by a fault: never fewer.
        const CleanupModel::InExport held = c.inExport();
        return m->t(QStringLiteral("fr.sub"), {{"t", CleanupModel::number(std::max(held.total, n))},
                                               {"o", CleanupModel::number(held.stay)},
                                               {"c", m->countText(n)},
                                               {"s", CleanupModel::size(c.eligibleBytes())}});
    }
    return m->t(c.picked().listed.isEmpty() ? QStringLiteral("fr.sub.none")
                                            : QStringLiteral("fr.sub.allkept"));
}

QString ReviewTopBarState::deleteText() const {
    const Model* m = model();
    return m ? m->t(QStringLiteral("fr.delete"),
                    {{"c", m->countText(m->cleanup()->eligibleCount())}})
             : QString();
}

bool ReviewTopBarState::deleteEnabled() const {
    return model() && model()->cleanup()->eligibleCount() > 0 && !model()->cleanup()->busy();
}

void ReviewTopBarState::deleteNow() {
    if (!deleteEnabled() || answer_) return;
    CleanupModel* c = model()->cleanup();
    // The controller answers once, after its confirmations, having checked again that nothing
    // started meanwhile and that the choice is still the one confirmed.
    answer_ = connect(c, &CleanupModel::runAnswered, this, [this](bool started) {
        disconnect(answer_);
        answer_ = {};
        if (started) emit closeRequested();
    });
    c->confirmAndRun();
}
