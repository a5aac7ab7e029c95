#pragma once
#include "base/Beneath.h"

#include <QString>

#include <optional>

namespace Cleanup {

// Where the message files named by MANIFEST.csv, MANIFEST-META.csv or DELETED.csv of one
// export may be read: a name is a relative ".eml" path without empty, "." or ".." parts, tabs,
// line breaks or NUL, and the file is opened beneath the export folder without following any
// link (Beneath::Root), so a folder swapped for a link meanwhile can never lead outside.
// Anything else is treated as a missing file and never handed on.
class ExportFiles {
public:
    explicit ExportFiles(const QString& root); // `root` ends with "/"

    // The file opened for reading, or none when the name breaks the rule, the file is not
    // there, or a link, folder or special file is on the way.
    std::optional<Beneath::File> open(const QString& relative) const;

private:
    Beneath::Root folder_;
};

} // namespace Cleanup
