#pragma once
#include "freespace/CleanupPlan.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <optional>

namespace Cleanup {

// The check of exported copies just before the mail client is asked to act on them (purge,
// import): each copy is looked up in the export's MANIFEST.csv, read once, and hashed again.
class CopyCheck {
public:
    // Every row of the manifest; `root` ends with "/".
    explicit CopyCheck(const QString& root);
    // Only the rows of these paths: a long manifest costs memory for what is asked.
    CopyCheck(const QString& root, const QStringList& paths);

    // None when the copy is intact; else notInManifest (also for an unreadable manifest) or
    // the reason of the file test.
    std::optional<Reason> problem(const QString& path) const;

private:
    void read(const QSet<QString>* wanted);

    QString root_;
    QHash<QString, ManifestRow> rows_; // by NFC path, the first row of a repeated path
};

} // namespace Cleanup
