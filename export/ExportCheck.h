#pragma once
#include "export/ExportState.h"

#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

// Whether an export that exists is still whole where it was put. Every call blocks its caller;
// none keeps state. A root is an export folder (ending with "/") or the path of its .zip.
namespace ExportCheck {

using namespace std::chrono_literals;

// The time limits of light(): the count, then the existence probe, then the longer wait that a
// location which answers the probe gets.
struct Limits {
    std::chrono::milliseconds count = 6s;
    std::chrono::milliseconds probe = 3s;
    std::chrono::milliseconds more = 180s;
};

// lightSync() on a thread of its own, waited for within the limits: a location that neither
// finishes the count nor answers the probe is unavailable; one that answers but does not
// finish is unknown.
ExportState light(const QString& root, int expected, const Limits& limits = {});

// Counts the message files against the manifest (or `expected` when it cannot be read).
ExportState lightSync(const QString& root, int expected);

// True when the location answers an existence query within `limit`.
bool responds(const QString& root, std::chrono::milliseconds limit = 3s);

// From existence alone: ok, partial(0, 0, true) for a folder without manifest, missing or
// unavailable.
ExportState presence(const QString& root);

// Calls `visit` with the (path, sha256) of every file row of MANIFEST.csv in file order, the
// file streamed line by line; false, with nothing visited, when it cannot be read as UTF-8.
bool manifest(const QString& root,
              const std::function<void(const QString& path, const QString& sha)>& visit);
// The number of those rows; none when the manifest cannot be read as UTF-8.
std::optional<int> manifestCount(const QString& root);

// Message files (".eml", and their cloud placeholders ".eml.icloud") at any depth below root.
int countEml(const QString& root);

// True when the removable, network or cloud volume that should hold `path` is not there.
bool volumeMissing(const QString& path);

// True when the file exists but its content is not on the disk (reading it would download it).
bool isDataless(const QString& path);

// The outcome of a deep check: the state, the files not read because they are online only,
// and whether it was cancelled.
struct Deep {
    ExportState state;
    int skippedOnline = 0;
    bool cancelled = false;

    bool operator==(const Deep&) const = default;
};

// Re-hashes every file the manifest lists (or tests a packed export with unzip). Runs on the
// caller's thread; `progress` gets fractions from 0 to 1, `cancelled` is asked before each file.
// A manifest path that is empty, absolute or climbs out with ".." counts as missing and is never
// read.
Deep deep(const QString& root, int expected, const std::function<void(double)>& progress,
          const std::function<bool()>& cancelled);

// Whether an export recorded with problems may now be called clean: no engine errors (the stored
// count, else the one the engine's log gives) and every message file valid.
bool recheckClean(const QString& root, std::optional<int> storedEngineErrors);

// The engine error count of the export at `root` from the last matching line of the engine's log.
std::optional<int> legacyEngineErrors(const QString& root);

} // namespace ExportCheck
