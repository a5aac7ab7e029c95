#include "ui/freespace/FreeFlowState.h"

#include "foundation/AppInfo.h"
#include "freespace/CleanupDialogs.h"
#include "platform/WebLinks.h"

#include <QMetaEnum>
#include <QPointer>

QList<QMetaObject::Connection> FreeFlowState::follow(Model& m) {
    return on(m.cleanup(), &CleanupModel::enabledChanged, &CleanupModel::stageChanged);
}

bool FreeFlowState::enabled() const {
    return model() && model()->cleanup()->enabled();
}

QString FreeFlowState::stage() const {
    if (!model()) return {};
    return QString::fromLatin1(
        QMetaEnum::fromType<CleanupModel::Stage>().valueToKey(int(model()->cleanup()->stage())));
}

void FreeFlowState::turnOn() {
    if (!model() || enabled()) return;
    const Model& m = *model();
    const QPointer<CleanupModel> c = m.cleanup();
    CleanupDialogs::confirm(
        m.t(QStringLiteral("cl.off.confirm.title")), m.t(QStringLiteral("cl.off.confirm.text")),
        m.t(QStringLiteral("cl.off.confirm.yes")), m.t(QStringLiteral("cl.cancel")),
        [c](bool yes) {
            // Asked again: the alert's answer comes later, when anything may have changed.
            if (yes && c && !c->enabled()) c->turnOn();
        },
        false);
}

std::optional<QUrl> FreeFlowState::termsURL() {
    return AppInfo::trustedURL(AppInfo::siteURL() + QStringLiteral("/legal/terms.html"));
}

void FreeFlowState::openTerms() {
    if (const std::optional<QUrl> url = termsURL()) platform::webLinks().open(*url);
}
