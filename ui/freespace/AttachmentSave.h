#pragma once
#include <QObject>
#include <QString>

#include <functional>

// Saving one attachment of an exported message where the user chooses: the message file is
// read again off the main thread, the save panel proposes a cleaned name, and the bytes are
// written off the main thread, atomically, exactly at the chosen path (never through a link).
namespace AttachmentSave {

// The name proposed for an attachment: control characters (tabs and line breaks among them) and
// the marks that reorder text (which can make "exe.txt" read as "txt.exe") are dropped, "/" and
// ":" become "-", full stops and blanks leave both ends, "attachment" stands for nothing left,
// and at most 120 characters are kept, cut between user-perceived characters.
QString proposedName(const QString& name);

// Saves attachment `index` of the message file `path` of the export folder `root`, read beneath
// the export without following a link. `failed` runs on the main thread when the attachment
// could not be read or written (unless `context` is gone); nothing runs when it was saved or the
// user cancelled.
void save(QObject* context, const QString& root, const QString& path, int index,
          const std::function<void()>& failed);

} // namespace AttachmentSave
