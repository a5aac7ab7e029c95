/*
 * Lets the user postpone an announced update or open its notes or download page. Postponing is
 * remembered by version, so the strip returns once a different version is announced.
 */
#include "foundation/AppInfo.h"
#include "foundation/State.h"
#include "model/Model.h"
#include "platform/WebLinks.h"

namespace {

// An update's address when it is a trusted link, else the product's site.
void openTrusted(const QString& address) {
    const std::optional<QUrl> url = AppInfo::trustedURL(address);
    platform::webLinks().open(url ? *url : QUrl(AppInfo::siteURL()));
}

} // namespace

bool Model::showUpdateStrip() const {
    return update() && update()->latest != updateLaterFor();
}

bool Model::updateLater() {
    if (!update()) return true;
    const QString version = update()->latest;
    setUpdateLaterFor(version);
    // The model value is already set, so the strip hides even when storing fails.
    return State::set(QStringLiteral("updateLater"), version);
}

void Model::openNotes() {
    if (update()) openTrusted(update()->notesURL);
}

void Model::openDownload() {
    if (update()) openTrusted(update()->downloadURL);
}
