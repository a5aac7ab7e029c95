/*
 * Builds the update info from local settings, where the version alone decides whether there is
 * one; a dropped address just becomes an empty string.
 */
#include "model/UpdateSource.h"

#include "foundation/AppInfo.h"
#include "foundation/State.h"

namespace UpdateSource {
namespace {

QString trustedOrEmpty(const QString& address) {
    return AppInfo::trustedURL(address) ? address : QString();
}

} // namespace

std::optional<UpdateInfo> latest() {
    const QString version = State::get(QStringLiteral("updateLatest")).trimmed();
    // Because of the trimming above, a version of blanks counts as none.
    if (version.isEmpty()) return std::nullopt;
    return UpdateInfo{version, trustedOrEmpty(State::get(QStringLiteral("updateDownloadURL"))),
                      trustedOrEmpty(State::get(QStringLiteral("updateNotesURL")))};
}

} // namespace UpdateSource
