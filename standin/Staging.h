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

    // Writes `<id>.eml` through its ".eml.part" file; one fault step half-way. False on failure.
    bool save(const QString& folder, const QString& id, const QByteArray& bytes);
    // The same with the `size` bytes of the open file `source`, copied by the kernel, never
    // through this process's memory.
    bool copy(const QString& folder, const QString& id, int source, qint64 size);
    // Writes a second copy of a message straight under `name`.
    bool saveAs(const QString& folder, const QString& name, const QByteArray& bytes);
    bool askRename(const QString& folder, const QString& id, const QString& finalName);
    // One ".dovane-meta.tsv" line: the folder, the id and the message's 8 further fields.
    bool describe(const QString& folder, const QString& id, const QStringList& fields);
    // Appends the registry line. With `tornEnd`, its line end waits for the next message, so a
    // run that dies in between leaves the line cut.
    bool enroll(const QString& id, const QString& folder, bool tornEnd);
    // Ends a registry line still waiting for its line end. False when that write fails.
    bool finish();
    // Ends the run's writes: finish(), then the side files are closed. False when a write or a
    // close failed.
    bool close();

    static QString registryName() { return QStringLiteral(".dovane-exported-ids.txt"); }
    static QString namesName() { return QStringLiteral(".dovane-names.tsv"); }
    static QString metaName() { return QStringLiteral(".dovane-meta.tsv"); }

private:
    Staging() = default;
    // Writes `size` bytes to `name` in `folder` through its ".part" file, `put` writing bytes
    // [from, to) to the descriptor it is given: half, then (with `step`) a fault step, then the
    // rest.
    bool writeFile(const QString& folder, const QString& name, qint64 size,
                   const std::function<bool(int fd, qint64 from, qint64 to)>& put, bool step);
    // Appends to a side file, opened at its first record and kept open for the run.
    bool append(std::unique_ptr<Files::Appender>& file, const QString& name,
                const QByteArray& record);

    QString root_;
    bool atForm_ = false;
    QSet<QString> entries_;
    bool lineOpen_ = false;
    std::unique_ptr<OpenFolders> folders_ = std::make_unique<OpenFolders>(); // made or written
    std::unique_ptr<Files::Appender> names_, meta_, registry_;
};
