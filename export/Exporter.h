#pragma once
#include "export/ExportOrphan.h"

#include <QList>
#include <QStringList>

#include <cstddef>
#include <optional>

// The file helpers and constants every step of an export leans on. No state; every operation
// works only on what it is given and may run on any thread. Folder arguments that names are
// joined to end with "/".
namespace Exporter {

// The prefix of every export folder the program names.
inline const QString exportPrefix = QStringLiteral("Dovane-Export_");

// Saves through the mail client's own save method allowed per launch of it.
constexpr int saveBudget = 1000;
// The abort code of an export the user finished from the paused state.
constexpr int finishedEarly = -9000;
// Bytes kept free on the staging volume, and on a destination volume other than it.
constexpr qint64 reserveBytes = 2'000'000'000;
constexpr qint64 destReserveBytes = 256'000'000;
// Bytes read at a time where a step hashes a file.
constexpr size_t hashChunkBytes = 1048576;

// False only when DOVANE_EXPORT is exactly "save" (the mail client's own save method). Read
// once per process.
bool useSource();
// The rule of useSource() for a value of DOVANE_EXPORT (none: not set).
bool useSourceFor(const std::optional<QByteArray>& value);

// One row of an export's MANIFEST.csv.
struct Row {
    QString path;
    qint64 bytes = 0;
    QString sha;
    QString messageID;

    bool operator==(const Row&) const = default;
};

// The verdict on one message file; `reason` is empty when valid, else "empty",
// "no-header-end", "no-headers", "nul-tail", "multipart-open" or "base64-tail".
struct Inspection {
    bool valid = false;
    qint64 bytes = 0;
    QString messageID;
    QString reason;

    bool operator==(const Inspection&) const = default;
};

// Whether a written message file is a whole message; reads at most its first 64 KiB and last
// 16 KiB.
Inspection inspectDetail(const QString& path);
// The verdict and the SHA-256 from one read of the file, for files about to be listed in a
// manifest. The hash is empty when the file cannot be read.
std::pair<Inspection, QString> inspectAndHash(const QString& path);
// The same from a descriptor open for reading at its start (the caller closes it).
std::pair<Inspection, QString> inspectAndHashOpen(int fd);

// The multipart boundary of a Content-Type value, or none.
std::optional<QString> boundary(const QString& contentType);

// The sorted relative paths of the ".eml" files at any depth under `root`; empty when it
// cannot be read. Symbolic links are never followed.
QStringList listEml(const QString& root);
// The relative paths of every file (not folder) under `root`, in walk order. A link counts when
// it points at something that is not a folder; it is never entered.
QStringList listAllFiles(const QString& root);

// Removes the ".eml.part" files a broken write left, then gives provisional message files the
// names ".dovane-names.tsv" asks for; a line that does not parse (not UTF-8, or cut short at the
// end of the file) is skipped on its own. Returns the files renamed or found already there.
int applyNames(const QString& root);

// Copies the bytes and the modification date of `from` to `to`, replacing a file there. Throws
// std::system_error; a partial copy is removed.
void copyPlain(const QString& from, const QString& to);

// 64 lower-case hex digits, or none when the file cannot be opened.
std::optional<QString> sha256(const QString& path);
// The same of what the medium holds: the file's cached pages are dropped first, so a file that
// is durable already is read back from the disk, not from memory.
std::optional<QString> sha256OnMedium(const QString& path);

// The path itself when it exists, else its nearest existing ancestor; none for a relative path.
std::optional<QString> nearestExisting(QString path);
// Free bytes of the volume that holds `path` or, when it does not exist yet, its nearest
// existing ancestor; none when the volume does not answer.
std::optional<qint64> availableBytes(const QString& path);
// True when both paths (or their nearest existing ancestors) lie on one volume.
bool sameVolume(const QString& a, const QString& b);
// The file-system type of the path's volume ("msdos" for FAT), or none.
std::optional<QString> fsType(const QString& path);
// True when `dir` can be created, written, read back and cleaned.
bool writeTest(const QString& dir);
// "exp.destWrite" when the folder cannot be written, "exp.destFat" when a zip of `zipBytes`
// cannot be held by its FAT volume, else none.
std::optional<QString> destProblem(const QString& path, std::optional<qint64> zipBytes);

// Blocking search of one staging folder (`root` ends with "/") for abandoned export copies:
// entries named "Dovane-Export_..." at least `minAge` seconds old, except `keep` (the paused
// export's copy) and its ".zip" and ".quarantine.noindex" siblings. In name order. A `root` that
// is a link holds none.
QList<Orphan> orphans(const std::optional<QString>& keep, double minAge, const QString& root);
// orphans() of the staging folder, then of the legacy one.
QList<Orphan> allOrphans(const std::optional<QString>& keep, double minAge);

// The size of an entry: for a folder the sum of the regular files inside it at any depth, for
// anything else its own size. Symbolic links are never followed and count 0.
qint64 entryBytes(const QString& path);

// Whether `path` is an export copy directly inside the staging folder or the legacy one, that
// folder being a folder of its own, not a link.
bool isStagingCopy(const QString& path);
// Removes an export copy with everything in it. Refuses (false) anything that is not directly
// inside a staging folder and named as exports are; links inside are removed, never followed.
bool removeStagingCopy(const QString& path);

// A user's label as an export-name suffix (possibly empty).
QString cleanLabel(const QString& text);

// Runs a tool to its end with its output discarded: its exit status, -1 when it cannot start.
int run(const QString& tool, const QStringList& arguments);

// One quoted CSV field.
QString csvEscape(const QString& text);
// A byte count in the file-size style.
QString bytesText(qint64 bytes);

// How many times an export's size must fit on the staging volume.
int localFactor(bool zip, bool destSameVolume);

enum class Space { fine, tight, tooBig };
QString spaceText(Space space);
std::optional<Space> spaceFromText(const QString& text);

// The space verdict: `lo` and `est` are the low and expected sizes, `sure` whether `lo` is
// certain. The arithmetic saturates, so huge values never wrap.
Space spaceCheck(qint64 free, qint64 reserve, qint64 lo, qint64 est, qint64 factor, bool sure);

} // namespace Exporter
