#pragma once
#include "foundation/Files.h"
#include "standin/OpenFolders.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// The staging folder of one export run as the engine writes it: each message first as
// "<id>.eml.part", renamed to "<id>.eml" once complete; the renames it asks for in
// ".dovane-names.tsv"; what it knows of each message in ".dovane-meta.tsv"; and the registry
// ".dovane-exported-ids.txt", whose line is appended only after the message's file is whole.
// Registry lines are the id alone, or the id, "@" and the folder (category exports, and any
// registry that holds such a line already).
//
// Messages are written in blocks: their ".part" files as they come, then per block the names
// and metadata lines (one write each), the renames, and the registry lines (one write). So a
// file under its final name always has its names and metadata lines, and one killed before its
// registry line is whole and named by its id, as the program's reconciliation adopts it.
class Staging {
public:
    // Creates the folder (`root` ends with "/") and reads the registry, dropping a last line cut
    // short by an earlier run. Nothing when the folder cannot be made or the registry mended.
    static std::optional<Staging> open(const QString& root, bool byCategory);

    const QString& root() const { return root_; }
    // The folder's absolute path, ending with "/", for names below the root.
    QString folder(const QStringList& names) const;
    // Whether the message is saved already: its id alone, or with this folder.
    bool registered(const QString& id, const QString& folder) const;

    // One message, in this order: its names and metadata lines, its file(s), then enroll() once
    // it is whole or abandon() when it failed.
    void askRename(const QString& folder, const QString& id, const QString& finalName);
    // One ".dovane-meta.tsv" line: the folder, the id and the message's 8 further fields.
    void describe(const QString& folder, const QString& id, const QStringList& fields);
    // Writes the ".eml.part" file of `<id>.eml`, renamed with its block; one fault step
    // half-way. False on failure.
    bool save(const QString& folder, const QString& id, const QByteArray& bytes);
    // The same with the `size` bytes of the open file `source`, copied by the kernel, never
    // through this process's memory.
    bool copy(const QString& folder, const QString& id, int source, qint64 size);
    // A second copy of the message under `name`, renamed with its block.
    bool saveAs(const QString& folder, const QString& name, const QByteArray& bytes);
    // The message is whole: its registry line goes with its block, which is written once it is
    // full or old enough. With `tornEnd` the block is written now and its last line's end
    // waits for the next message's fault step, so a run that dies in between leaves the line
    // cut. A block that cannot be written counts its messages in lost().
    void enroll(const QString& id, const QString& folder, bool tornEnd);
    // The message failed: its files written so far are removed, its lines name no file.
    void abandon();
    // Messages enrolled that a block write then lost: not saved after all (a file whose
    // registry line could not be written stays, for the reconciliation to adopt).
    qint64 lost() const { return lost_; }
    // Ends the run's writes: the block, a line end still waiting, then the side files are
    // closed. False when a line end or a close failed.
    bool close();

    static QString registryName() { return QStringLiteral(".dovane-exported-ids.txt"); }
    static QString namesName() { return QStringLiteral(".dovane-names.tsv"); }
    static QString metaName() { return QStringLiteral(".dovane-meta.tsv"); }

private:
    // A message file written under its ".part" name, renamed with the block.
    struct StagedFile {
        int dir = -1;    // its folder, held open by folders_
        QByteArray name; // the final name
    };

    Staging() = default;
    // Writes `size` bytes to `name` in `folder` through its ".part" file, `put` writing bytes
    // [from, to) to the descriptor it is given: half, then (with `step`) a fault step, then the
    // rest.
    bool writeFile(const QString& folder, const QString& name, qint64 size,
                   const std::function<bool(int fd, qint64 from, qint64 to)>& put, bool step);
    // Appends to a side file, opened at its first record and kept open for the run.
    bool append(std::unique_ptr<Files::Appender>& file, const QString& name,
                const QByteArray& record);
    // Writes the block: names and metadata lines, the renames, the registry lines (the last
    // without its end when `tornEnd`).
    void flush(bool tornEnd);
    // Ends a registry line still waiting for its line end. False when that write fails.
    bool finish();
    // Whether the block is due: full, or its first message old enough.
    bool due() const;
    // Removes the ".part" files of `files`.
    static void unlinkParts(const QList<StagedFile>& files);

    QString root_;
    bool atForm_ = false;
    QSet<QString> entries_; // registered, or enrolled in the block
    bool lineOpen_ = false;
    std::unique_ptr<OpenFolders> folders_ = std::make_unique<OpenFolders>(); // made or written
    std::unique_ptr<Files::Appender> names_, meta_, registry_;
    // The block: its lines, and per enrolled message its registry entry and files.
    struct Enrolled {
        QString entry;
        QList<StagedFile> files;
    };
    QByteArray namesBlock_, metaBlock_;
    QList<StagedFile> loose_; // of the message being written
    QList<Enrolled> block_;
    qsizetype messages_ = 0; // in the block, failed ones included
    qint64 blockStartMs_ = 0;
    qint64 lost_ = 0;
};
