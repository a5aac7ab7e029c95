#pragma once
#include "export/Exporter.h"
#include "foundation/NormHash.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// Bringing a staging folder and the engine's registry of saved messages back into agreement.
namespace Reconcile {

// The engine's registry of saved messages, and the two names files, inside a staging folder.
inline const QString regFile = QStringLiteral(".dovane-exported-ids.txt");
inline const QString namesFile = QStringLiteral(".dovane-names.tsv");
inline const QString doneNamesFile = QStringLiteral(".dovane-names.done.tsv");
// What the engine knows of each saved message, read when the export's metadata is written.
inline const QString engineMetaFile = QStringLiteral(".dovane-meta.tsv");

// The name of the first of those four files of the staging folder that is there but cannot be
// read as a regular file (a link, a FIFO, a folder, access refused); none when each is readable
// or absent. An export carried on without one would silently lose what it says.
std::optional<QString> unreadableSideFile(const QString& stagingRoot);

// What a reconciliation found and did.
struct Report {
    int keys = 0;
    int valid = 0;
    int reverted = 0;
    int quarantined = 0;
    int adopted = 0;
    int foreign = 0;
    int duplicates = 0;
    int conflicts = 0;
    int partRemoved = 0;
    int tornLines = 0;
    int tornNames = 0;
    bool dryRun = false;

    bool operator==(const Report&) const = default;

    // Whether a real run had something to repair.
    bool changed() const;
    // Whether it repaired what the registry said about saved messages: lines reverted, files
    // quarantined or adopted, duplicates removed (partial files and torn lines do not count).
    bool repaired() const;
    // One line of counts for the log.
    QString summary() const;
};

// Repairs the staging folder `stagingRoot` against its registry: drops lines whose file is gone
// or damaged, adopts valid files no line claims, moves damaged files and duplicates into the
// quarantine folder, removes ".eml.part" files. A dry run only counts and changes nothing.
// A root that is a link, not a folder of its own, is left alone (a report of zeros). Memory
// follows the staging folder's files, not the size of the registry or names files.
// Blocking; never on the main thread.
Report run(const QString& stagingRoot, bool byCat, bool dryRun);

// The reconciliation the program uses; replaceable so tests see what was asked.
class Reconciler {
public:
    virtual ~Reconciler() = default;
    virtual Report run(const QString& stagingRoot, bool byCat, bool dryRun) = 0;
};

// run() itself.
class StagingReconciler final : public Reconciler {
public:
    Report run(const QString& stagingRoot, bool byCat, bool dryRun) override {
        return Reconcile::run(stagingRoot, byCat, dryRun);
    }
};

// The program reconciles through StagingReconciler unless another is installed; with none
// installed (nullptr), nothing is reconciled.
void install(std::shared_ptr<Reconciler> reconciler);
std::shared_ptr<Reconciler> installed();

// Writes `text` as UTF-8 to path + ".tmp" (mode 0600), synchronises it to the disk and renames
// it over `path`, then synchronises the folder. False, with the ".tmp" file removed, on any
// failure.
bool writeAtomic(const QString& path, const QString& text);

// Calls `visit` with each "\n"-ended line of the file in order, decoded as UTF-8 (invalid
// sequences replaced), empty ones skipped, one line in memory at a time. Gives 1 when the last
// line had no final "\n" (it is not visited), else 0. A missing or unreadable file (a link or
// FIFO included) visits nothing and gives 0.
int completeLines(const QString& path, const std::function<void(const QString&)>& visit);

// The quarantine sibling of a staging folder: the root without its "/" + ".quarantine.noindex/".
QString quarantineDir(const QString& root);
// Moves `path` (inside `root`) to the same relative path inside `qroot`, adding ".2", ".3"...
// when that name is taken. A failed move leaves the file where it was.
void quarantine(const QString& path, const QString& root, const QString& qroot);
// Files (anything but folders) at any depth in the quarantine folder of `root`.
int quarantineCount(const QString& root);

// Removes from the quarantine folder of `root` each file whose message the export holds too,
// staged under `rows` (the same Message-ID, or the same size when it has none, and the same
// normalised content): it was exported again, so nothing of it is lost. The folder goes once
// nothing is left in it. Gives the number of files left there.
int dropExported(const QString& root, const QList<Exporter::Row>& rows);

} // namespace Reconcile
