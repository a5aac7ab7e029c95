#include "ui/start/UpdateNotice.h"

#include "foundation/AppInfo.h"

QList<QMetaObject::Connection> UpdateNotice::follow(Model& model) {
    return {connect(&model, &Model::updateChanged, this, &UpdateNotice::offerChanged),
            connect(&model, &Model::updateLaterForChanged, this, &UpdateNotice::offerChanged)};
}

void UpdateNotice::reread() {
    emit offerChanged();
}

bool UpdateNotice::shown() const {
    return model() && model()->showUpdateStrip();
}

QString UpdateNotice::title() const {
    if (!model() || !model()->update()) return {};
    return AT(QStringLiteral("upd.title"), {{"v", model()->update()->latest}});
}

QString UpdateNotice::installed() {
    return AT(QStringLiteral("upd.installed"), {{"v", AppInfo::version}});
}
