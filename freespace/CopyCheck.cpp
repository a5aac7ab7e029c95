/*
 * Loads manifest rows at construction, all or just the wanted ones, and answers later questions
 * from that snapshot while testing the file itself at each call.
 */
#include "freespace/CopyCheck.h"

#include "freespace/CleanupFiles.h"
#include "freespace/CleanupText.h"

namespace Cleanup {

CopyCheck::CopyCheck(const QString& root) : root_(root) {
    read(nullptr);
}

CopyCheck::CopyCheck(const QString& root, const QStringList& paths) : root_(root) {
    QSet<QString> wanted;
    for (const QString& path : paths)
        wanted.insert(nfc(path));
    read(&wanted);
}

// A null set takes every row. Paths are normalized on both sides of the lookup, so differing
// accent forms still meet.
void CopyCheck::read(const QSet<QString>* wanted) {
    forEachManifestRow(root_, [&](ManifestRow&& row) {
        QString key = nfc(row.path);
        if ((!wanted || wanted->contains(key)) && !rows_.contains(key))
            rows_.insert(std::move(key), std::move(row));
    });
}

std::optional<Reason> CopyCheck::problem(const QString& path) const {
    const auto row = rows_.constFind(nfc(path));
    if (row == rows_.constEnd()) return Reason::notInManifest;
    return fileProblem(root_, *row, true);
}

} // namespace Cleanup
