/*
 * Supplies the version and build texts and the contact details, and decides which links may be
 * opened. The link check parses the text, then demands https, then compares the lowercased host
 * with the trusted list.
 */
#include "foundation/AppInfo.h"

namespace AppInfo {

extern const char buildNumber[]; // written at configure time, in the build tree

QString build() {
    const QString value = QString::fromLatin1(buildNumber);
    return value.isEmpty() ? QStringLiteral("?") : value;
}

QString statusTextFor(const QString& build) {
    if (build.isEmpty() || build == u"?") return version;
    return version + QStringLiteral(" · build ") + build;
}

QString statusText() {
    return statusTextFor(build());
}

QString siteURL() {
    return QStringLiteral("https://dovane.app");
}

QString supportEmail() {
    return QStringLiteral("support@dovane.app");
}

QStringList trustedHosts() {
    return {QStringLiteral("dovane.app")};
}

std::optional<QUrl> trustedURL(const QString& text) {
    // Strict mode rejects a malformed address, where the default mode would try to repair it.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"https") return std::nullopt;
    const QString host = url.host().toLower();
    if (host.isEmpty()) return std::nullopt;
    for (const QString& trusted : trustedHosts())
        if (host == trusted || host.endsWith(u'.' + trusted)) return url;
    return std::nullopt;
}

} // namespace AppInfo
