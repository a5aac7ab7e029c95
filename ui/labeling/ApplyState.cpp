/*
 * Reads the labeling flow's choice cache and turns its counts into the texts and the enabled flag
 * of the apply step. No value is kept here, so each getter reads the cache again, and without a
 * model it gives an empty text or false. A getter that starts to read another cache value needs
 * that value's change signal in follow().
 */
#include "ui/labeling/ApplyState.h"

QString ApplyState::newLabels() const {
    return model() ? model()->labeling()->choice()->labelCountText() : QString();
}

QString ApplyState::applyTitle() const {
    if (!model()) return {};
    const qint64 n = model()->labeling()->choice()->pendingMessages();
    // One message uses its own text, which is passed no number; 0 and 2 both use the general one
    // with {n}.
    if (n == 1) return model()->t(QStringLiteral("ready.applyOne"));
    return model()->t(QStringLiteral("ready.apply"), {{QStringLiteral("n"), model()->num(n)}});
}

bool ApplyState::canApply() const {
    return model() && model()->labeling()->choice()->pendingMessages() > 0;
}

QString ApplyState::confirmBody() const {
    if (!model()) return {};
    const ChoiceCache& c = *model()->labeling()->choice();
    return model()->t(QStringLiteral("ready.confirm.body"),
                      {{QStringLiteral("n"), model()->num(c.pendingMessages())},
                       {QStringLiteral("k"), model()->num(c.foldersToLabel())},
                       {QStringLiteral("l"), model()->num(c.newLabelCount())}});
}

QList<QMetaObject::Connection> ApplyState::follow(Model& m) {
    return on(m.labeling()->choice(), &ChoiceCache::labelCountTextChanged,
              &ChoiceCache::pendingMessagesChanged, &ChoiceCache::foldersToLabelChanged,
              &ChoiceCache::newLabelCountChanged);
}
