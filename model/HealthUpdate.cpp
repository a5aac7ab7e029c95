#include "foundation/AppInfo.h"
#include "foundation/State.h"
#include "model/HealthFlow.h"
#include "platform/WebLinks.h"

namespace {

// An update's address when it is a trusted link, else the product's site.
void openTrusted(const QString& address) {
    const std::optional<QUrl> url = AppInfo::trustedURL(address);
    platform::webLinks().open(url ? *url : QUrl(AppInfo::siteURL()));
}

} // namespace

bool HealthFlow::showUpdateStrip() const {
    return update() && update()->latest != updateLaterFor();
}

bool HealthFlow::updateLater() {
    if (!update()) return true;
    const QString version = update()->latest;
    setUpdateLaterFor(version);
    return State::set(QStringLiteral("updateLater"), version);
}

void HealthFlow::openNotes() {
    if (update()) openTrusted(update()->notesURL);
}

void HealthFlow::openDownload() {
    if (update()) openTrusted(update()->downloadURL);
}
