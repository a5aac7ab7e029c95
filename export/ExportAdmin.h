#pragma once
#include "export/ExportAdminFiles.h"

#include <QString>

#include <functional>
#include <optional>

// Moving an export folder to another folder and deleting it for good, keeping the registry of
// export locations, the last-export settings and the archive index pointing at the right
// place. Blocking: callers run these off the main thread, one at a time.
namespace ExportAdmin {

struct MoveOutcome {
    bool ok = false;
    QString newRoot; // ends with "/"; only when ok
    QString error;   // text key of the failure; only when not ok
    QString note;    // text key of a remark on a success
    QString noteArg; // the remark's {e}
    int files = 0;   // of the export; 0 when the move failed before measuring it

    bool operator==(const MoveOutcome&) const = default;
};

struct DeleteInfo {
    QString name;
    int files = 0;
    qint64 bytes = 0;
    // Messages that left the mail client relying on this export; the free-space side counts
    // them from the export's ledger. None when its ledger cannot be read: their number is unknown.
    std::optional<int> removedFromOutlook = 0;

    bool operator==(const DeleteInfo&) const = default;
};

struct DeleteResult {
    enum class Kind { ok, mismatch, unsafe, failed };
    Kind kind = Kind::ok;
    QString message; // the system's description; only for failed

    bool operator==(const DeleteResult&) const = default;
};

// Files copied so far and files in all; called on the caller's thread.
using Progress = std::function<void(int copied, int total)>;

// Moves the export folder `root` into `toFolder`, keeping its name: one rename on one volume;
// across volumes a copy next to the target, compared file by file, renamed into place, and only
// then the old folder removed. A failure changes nothing but removing a partial copy.
MoveOutcome move(const QString& root, const QString& toFolder, const Progress& progress = {});

// Records that the export at `from` is at `to` now, as a move does: the registry of export
// locations, the settings that name it and its archive index follow it. False when the
// registry could not be written.
bool recordPlace(const QString& from, const QString& to);

// What deleting `root` would lose: its name, files and bytes.
DeleteInfo deleteInfo(const QString& root);

// Deletes the export folder `root` for good when `typedName` is exactly its name and the folder
// looks like an export; then forgets it and clears the settings that name it.
DeleteResult deleteExport(const QString& root, const QString& typedName);

} // namespace ExportAdmin
