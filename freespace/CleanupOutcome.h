#pragma once
#include "freespace/CleanupPlan.h"

#include <QList>
#include <QString>
#include <QStringList>

// What removal runs did, one export root at a time or merged over several.
namespace Cleanup {

// A message whose content in the mail client differs from its exported file, as the user is
// told about it.
struct ContentAlert {
    QString subject;
    QString folder;
    QString path; // relative path of the exported file
    bool operator==(const ContentAlert&) const = default;
};

struct Outcome {
    QList<ContentAlert> contentAlerts;
    bool stoppedForContent = false;
    int sampled = 0;          // messages whose content was compared
    int deleted = 0;          // gone from the mail client after their batch was removed
    int failed = 0;           // still there after their batch was removed
    int unknown = 0;          // of removed batches the mail client could not say anything about
    QList<Exclusion> skipped; // held back, in the order they were held back
    qint64 bytesFreed = 0;    // over the deleted messages
    bool cancelled = false;
    int batches = 0; // batches whose removal was requested
    QStringList deletedIDs;

    // Adds another run's outcome to this one: lists appended, counts added, flags or-ed.
    void merge(const Outcome& other);

    bool operator==(const Outcome&) const = default;
};

} // namespace Cleanup
