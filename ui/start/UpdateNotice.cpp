/*
 * Two signals of the health flow lead to one `offerChanged`, which has both the strip's visibility
 * and its title read again; the visibility is the model's own decision.
 */
#include "ui/start/UpdateNotice.h"

#include "foundation/AppInfo.h"

QList<QMetaObject::Connection> UpdateNotice::follow(Model& model) {
    return {connect(model.health(), &HealthFlow::updateChanged, this, &UpdateNotice::offerChanged),
            connect(model.health(), &HealthFlow::updateLaterForChanged, this,
                    &UpdateNotice::offerChanged)};
}

void UpdateNotice::reread() {
    emit offerChanged();
}

bool UpdateNotice::shown() const {
    return model() && model()->health()->showUpdateStrip();
}

QString UpdateNotice::title() const {
    // The title can be read while the strip is hidden, so the offer is checked before it is
    // dereferenced.
    if (!model() || !model()->health()->update()) return {};
    return AT(QStringLiteral("upd.title"), {{"v", model()->health()->update()->latest}});
}

QString UpdateNotice::installed() {
    return AT(QStringLiteral("upd.installed"), {{"v", AppInfo::version}});
}
