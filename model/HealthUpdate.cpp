/*
 * Handles what the user can do about a known update, and opens the guide. The update's latest
 * version is compared with the postponed one to decide whether the strip shows, and postponing
 * records that version both in memory and in the stored state.
 */
#include "foundation/AppInfo.h"
#include "foundation/State.h"
#include "model/FileManager.h"
#include "model/HealthFlow.h"
#include "platform/Install.h"
#include "platform/WebLinks.h"

#include <QFileInfo>
#include <QUrlQuery>

namespace {

// An update's address when it is a trusted link, else the product's site.
void openTrusted(const QString& address) {
    const std::optional<QUrl> url = AppInfo::trustedURL(address);
    platform::webLinks().open(url ? *url : QUrl(AppInfo::siteURL()));
}

} // namespace

// Postponing covers one version only: with 2.1 put off the strip stays hidden, and it returns once
// the latest version is 2.2.
bool HealthFlow::showUpdateStrip() const {
    return update() && update()->latest != updateLaterFor();
}

// The value in memory is set first, so the strip hides even when storing fails. The result tells
// whether the choice was stored; with no update there is nothing to store and it is true.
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

void HealthFlow::openGuide() {
    const QString guide = platform::shareDir() + QStringLiteral("Dovane-Guide.pdf");
    if (QFileInfo(guide).isFile()) {
        FileManager::openFile(model_, guide);
        return;
    }
    QUrl page(AppInfo::siteURL() + QStringLiteral("/guides/"));
    page.setQuery(QUrlQuery{{QStringLiteral("lang"), QStringLiteral("en")}});
    platform::webLinks().open(page);
}
