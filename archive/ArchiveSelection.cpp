/*
 * Loads the message behind the selected path off the main thread and steps the selection through
 * the rows. A selection is recorded at once, the file is read on readQueue_, and the result
 * returns through platform::onMain, where it is stored unless the selection has changed meanwhile.
 * Stepping uses the same route and asks for more rows near the end of the list.
 */
#include "archive/ArchiveModel.h"

#include "foundation/Texts.h"
#include "platform/OffMain.h"
#include "platform/Workspace.h"

#include <QFile>
#include <QPointer>

#include <algorithm>

namespace {

QString folderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash);
}

// A message read, or why it could not be.
struct Read {
    std::optional<MailParse::Message> message;
    QString problem;
};

// The message file, opened beneath the export without following a link, so a stored path never
// leads to a file outside it.
Read readMessage(const QString& root, const QString& path) {
    const Beneath::Root folder(QFile::encodeName(root).toStdString());
    const std::string relative = QFile::encodeName(path).toStdString();
    Read read{MailParse::parseBeneath(folder, relative), {}};
    if (read.message) return read;
    // A failed parse carries no reason, so the causes are told apart from the outside in: folder,
    // file, then content. The file is opened again just to learn its status.
    if (!folder.isOpen())
        read.problem = AT(QStringLiteral("ar.reader.why.folder"), {{QStringLiteral("p"), root}});
    else if (const Beneath::File file = folder.open(relative); !file.isOpen())
        read.problem = AT(file.result == RegularFile::Contents::Status::missing
                              ? QStringLiteral("ar.reader.why.file")
                              : QStringLiteral("ar.reader.why.access"));
    else
        read.problem = AT(QStringLiteral("ar.reader.why.content"));
    return read;
}

} // namespace

void ArchiveModel::select(const std::optional<QString>& path) {
    setSelectedPath(path);
    if (!path || !current()) {
        setLoaded(std::nullopt);
        setReadError(false);
        setReadProblem({});
        return;
    }
    // The loaded message stays while another is being read, so returning to it needs no new read.
    // A failed read clears it, so choosing the failed path again retries.
    if (loaded() && loaded()->path == *path) return;
    setReadError(false);
    setReadProblem({});
    const std::string key = path->toStdString();
    const auto row = std::find_if(rows().cbegin(), rows().cend(),
                                  [&](const MailIndex::Row& r) { return r.path == key; });
    const double ts = row == rows().cend() ? 0 : row->ts;
    const QString root = current()->root;
    const QString selected = *path;
    const QPointer<ArchiveModel> self(this);
    readQueue_.run([self, root, selected, ts] {
        Read read = readMessage(root, selected);
        platform::onMain([self, root, selected, ts, read = std::move(read)] {
            // The model may be gone or the selection moved on while the job ran; a late answer
            // must not replace the newer choice.
            if (!self || self->selectedPath() != selected) return;
            if (!read.message) {
                self->setLoaded(std::nullopt);
                // The text is set before the flag, so whoever reacts to the flag finds it ready.
                self->setReadProblem(read.problem);
                self->setReadError(true);
                return;
            }
            self->setLoaded(Loaded{root, selected, folderOf(selected), ts, *read.message});
            self->setReadError(false);
        });
    });
}

void ArchiveModel::move(int step) {
    const qsizetype count = rows().size();
    if (count == 0) return;
    const std::string selected = selectedPath() ? selectedPath()->toStdString() : std::string();
    const auto at = std::find_if(rows().cbegin(), rows().cend(), [&](const MailIndex::Row& r) {
        return selectedPath() && r.path == selected;
    });
    qsizetype target;
    // The target is clamped to the list: with ten rows, a step of 5 from index 8 gives 9, and -20
    // gives 0. Without a selected row, a positive step starts at the first row and any other at
    // the last.
    if (at != rows().cend())
        target =
            std::max<qsizetype>(std::min<qsizetype>((at - rows().cbegin()) + step, count - 1), 0);
    else
        target = step > 0 ? 0 : count - 1;
    select(QString::fromStdString(rows()[target].path));
    if (target >= count - pageAhead) loadMore();
}

void ArchiveModel::showInFinder() {
    if (!current() || !selectedPath()) return;
    platform::workspace().reveal({current()->root + *selectedPath()});
}
