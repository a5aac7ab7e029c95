/*
 * Reads and writes one of two opt-ins of the cleanup model. The kind string picks it: "exchange"
 * selects one, whatever else is set selects the other, and the same test gives the key prefix of
 * the texts. Whether the opt-in is on is read from the model at each call and not kept here.
 */
#include "ui/freespace/OptInState.h"

#include "freespace/CleanupDialogs.h"

#include <QPointer>

QList<QMetaObject::Connection> OptInState::follow(Model& m) {
    return ModelStateReader::on(m.cleanup(), &CleanupModel::exchangeOnChanged,
                                &CleanupModel::purgeOtherOnChanged);
}

void OptInState::setKind(const QString& kind) {
    if (kind == kind_) return;
    kind_ = kind;
    emit stateChanged();
}

QString OptInState::prefix() const {
    return exchange() ? QStringLiteral("cl.exch.") : QStringLiteral("cl.po.");
}

bool OptInState::on() const {
    if (!model()) return false;
    const CleanupModel& c = *model()->cleanup();
    return exchange() ? c.exchangeOn() : c.purgeOtherOn();
}

QString OptInState::toggleText() const {
    return model() ? model()->t(prefix() + QStringLiteral("toggle")) : QString();
}

QString OptInState::note() const {
    return model() ? model()->t(prefix() + QStringLiteral("note")) : QString();
}

void OptInState::set(bool value) {
    // An empty kind would otherwise fall through to the purge opt-in.
    if (!model() || kind_.isEmpty()) return;
    const QPointer<CleanupModel> c = model()->cleanup();
    // Fixed before the question is asked, so that a change of kind while it is open can't turn on
    // the other opt-in. The guarded pointer covers a cleanup model destroyed before the answer.
    const bool forExchange = exchange();
    const auto apply = [c, forExchange](bool v) {
        if (!c) return;
        forExchange ? c->setExchange(v) : c->setPurgeOther(v);
    };
    if (!value) return apply(false);
    if (on()) return;
    const Model& m = *model();
    CleanupDialogs::confirm(m.t(prefix() + QStringLiteral("confirm.title")),
                            m.t(prefix() + QStringLiteral("confirm.text")),
                            m.t(prefix() + QStringLiteral("confirm.yes")),
                            m.t(QStringLiteral("cl.cancel")), [c, forExchange, apply](bool yes) {
                                // Asked again: a second click may have turned it on meanwhile.
                                if (!yes || !c) return;
                                if (forExchange ? c->exchangeOn() : c->purgeOtherOn()) return;
                                apply(true);
                            });
}
