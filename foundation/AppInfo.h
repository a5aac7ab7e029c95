#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// What the program says about itself, and which links it will open.
namespace AppInfo {

inline const QString version = QStringLiteral("3.4.1");

// The build number given at configure time, or "?" when there is none.
QString build();
// "3.4.1 · build N", or "3.4.1" alone when the build is empty or "?".
QString statusText();
QString statusTextFor(const QString& build);

// Product settings.
QString siteURL();
QString supportEmail(); // empty: the build has no support address
QStringList trustedHosts();

// The parsed URL when it is https to a trusted host or one of its subdomains; otherwise none.
std::optional<QUrl> trustedURL(const QString& text);

} // namespace AppInfo
