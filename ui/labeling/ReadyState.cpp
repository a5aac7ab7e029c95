/*
 * Turns the model's labeling, scan and choice state into the texts around the scan result, worked
 * out at each read with nothing kept here. Without a model the getters return empty values.
 * follow() names the signals after which a shown value may differ; a getter that starts reading
 * something else needs its signal added there, or its text goes stale.
 */
#include "ui/labeling/ReadyState.h"

QString ReadyState::menuFor() const {
    return model() ? model()->labeling()->menuFor().value_or(QString()) : QString();
}

QString ReadyState::drawer() const {
    // An open drawer alone is not enough: its folder must still have a node in the plan. A plan
    // that drops the folder gives an empty text although drawerFor() is still set, which is why
    // follow() also listens to planChanged.
    if (!model() || !model()->labeling()->drawerFor()) return {};
    return model()->labeling()->plan().node(*model()->labeling()->drawerFor())
               ? *model()->labeling()->drawerFor()
               : QString();
}

QString ReadyState::expanded() const {
    return model() ? model()->labeling()->expandedNode().value_or(QString()) : QString();
}

QString ReadyState::mode() const {
    return model() ? rawValue(model()->mode()) : QString();
}

QString ReadyState::errorText() const {
    return model() ? model()->errorText().value_or(QString()) : QString();
}

QString ReadyState::simText() const {
    // The standard mode hides a dry-run result without discarding it, so a change of mode alone
    // can bring the sentence back.
    if (!model() || !model()->labeling()->simResult() || model()->mode() == AppMode::standard)
        return {};
    const SimResult& sim = *model()->labeling()->simResult();
    return model()->t(QStringLiteral("sim.result"),
                      {{QStringLiteral("n"), model()->num(sim.add)},
                       {QStringLiteral("k"), model()->num(sim.folders)},
                       {QStringLiteral("h"), model()->num(sim.had)}});
}

QString ReadyState::scanLine() const {
    if (!model()) return {};
    QString line = model()->t(
        QStringLiteral("ready.scanDone"),
        {{QStringLiteral("n"), model()->num(model()->labeling()->choice()->readyMessageTotal())}});
    QStringList names;
    for (const QString& acc : model()->scan()->accounts())
        names << model()->accLabel(acc);
    // Without accounts the line ends after the message total; with accounts A and B it goes on
    // with " · A, B".
    if (!names.isEmpty()) line += QStringLiteral(" · ") + names.join(QStringLiteral(", "));
    return line;
}

QString ReadyState::title() const {
    if (!model()) return {};
    const int n = model()->labeling()->choice()->readyFolderCount();
    // One folder has its own sentence; 0 takes the general one, with n as 0.
    if (n == 1) return model()->t(QStringLiteral("ready.titleOne"));
    return model()->t(QStringLiteral("ready.title"), {{QStringLiteral("n"), model()->num(n)}});
}

QString ReadyState::hideText() const {
    if (!model()) return {};
    const int k = model()->labeling()->choice()->labeledFolderCount();
    if (k == 0) return {};
    return model()->t(QStringLiteral("ready.hide"), {{QStringLiteral("k"), model()->num(k)}});
}

QVariantMap ReadyState::accSummaries() const {
    if (!model()) return {};
    QVariantMap out;
    const QVariantMap totals = model()->labeling()->choice()->accTotals();
    for (auto it = totals.constBegin(); it != totals.constEnd(); ++it) {
        // A count missing from an account's map reads as 0, since an invalid QVariant converts to
        // 0.
        const QVariantMap counts = it->toMap();
        out.insert(
            it.key(),
            model()->t(QStringLiteral("ready.accSummary"),
                       {{QStringLiteral("f"),
                         model()->num(counts.value(QStringLiteral("folders")).toLongLong())},
                        {QStringLiteral("m"),
                         model()->num(counts.value(QStringLiteral("messages")).toLongLong())}}));
    }
    return out;
}

QList<QMetaObject::Connection> ReadyState::follow(Model& m) {
    LabelingFlow* l = m.labeling();
    return on(&m, &Model::modeChanged, &Model::errorTextChanged) +
           on(l, &LabelingFlow::menuForChanged, &LabelingFlow::drawerForChanged,
              &LabelingFlow::expandedNodeChanged, &LabelingFlow::simResultChanged,
              &LabelingFlow::planChanged) +
           on(m.scan(), &ScanFlow::accountsChanged) +
           on(l->choice(), &ChoiceCache::readyMessageTotalChanged,
              &ChoiceCache::readyFolderCountChanged, &ChoiceCache::labeledFolderCountChanged,
              &ChoiceCache::accTotalsChanged);
}
