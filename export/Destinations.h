#pragma once
#include <QString>

// Where exports can be saved.
namespace Destinations {

// The user's iCloud Drive folder: the home folder + "/Library/Mobile
// Documents/com~apple~CloudDocs".
QString iCloudRoot();

} // namespace Destinations
