#pragma once
#include "export/ExportState.h"

#include <QList>
#include <QString>

#include <chrono>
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

// The (path, sha256) of every file row of MANIFEST.csv in file order; none when it cannot be
// read as UTF-8.
std::optional<QList<std::pair<QString, QString>>> manifest(const QString& root);

// Message files (".eml", and their cloud placeholders ".eml.icloud") at any depth below root.
int countEml(const QString& root);

// True when the removable, network or cloud volume that should hold `path` is not there.
bool volumeMissing(const QString& path);

} // namespace ExportCheck
