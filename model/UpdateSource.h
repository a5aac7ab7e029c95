#pragma once
#include "foundation/UpdateInfo.h"

#include <optional>

// Where the latest version is learnt: the local settings "updateLatest", "updateDownloadURL"
// and "updateNotesURL". Nothing is ever downloaded or run. Addresses that are not trusted
// links are dropped.
namespace UpdateSource {

std::optional<UpdateInfo> latest();

} // namespace UpdateSource
