#include "export/Destinations.h"

#include "platform/HomeFolder.h"

namespace Destinations {

QString iCloudRoot() {
    return platform::realHome() + QStringLiteral("/Library/Mobile Documents/com~apple~CloudDocs");
}

} // namespace Destinations
