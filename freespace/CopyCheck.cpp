#include "freespace/CopyCheck.h"

#include "freespace/CleanupFiles.h"
#include "freespace/CleanupText.h"

namespace Cleanup {

CopyCheck::CopyCheck(const QString& root) : root_(root) {
    for (ManifestRow& row : readManifest(root).value_or(QList<ManifestRow>()))
        if (QString key = nfc(row.path); !rows_.contains(key)) rows_.insert(key, std::move(row));
}

std::optional<Reason> CopyCheck::problem(const QString& path) const {
    const auto row = rows_.constFind(nfc(path));
    if (row == rows_.constEnd()) return Reason::notInManifest;
    return fileProblem(root_, *row, true);
}

} // namespace Cleanup
