#include "export/Reconcile.h"
#include "export/TreeWalk.h"
#include "foundation/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace Reconcile {
namespace {

// A full synchronisation of the file to the medium.
bool syncFile(int fd) {
    int r;
    do {
        r = ::fsync(fd);
    } while (r != 0 && errno == EINTR);
    return r == 0;
}

// The folder's entry for the renamed file must reach the disk too. File systems that cannot
// synchronise a folder say so with EINVAL; that is no failure of the write.
bool syncFolder(const QByteArray& file) {
    const qsizetype slash = file.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? "/" : file.left(slash);
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = syncFile(fd) || errno == EINVAL;
    ::close(fd);
    return ok;
}

} // namespace

bool writeAtomic(const QString& path, const QString& text) {
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temp = target + ".tmp";
    const QByteArray data = text.toUtf8();
    const int fd =
        ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const auto fail = [&](bool open) {
        if (open) ::close(fd);
        ::unlink(temp.constData());
        return false;
    };
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail(true);
        done += n;
    }
    if (!syncFile(fd)) return fail(true);
    if (::close(fd) != 0) return fail(false);
    if (::rename(temp.constData(), target.constData()) != 0) return fail(false);
    return syncFolder(target);
}

int completeLines(const QString& path, const std::function<void(const QString&)>& visit) {
    const auto reader = Files::lines(path);
    for (std::string_view line; reader->next(line);) {
        if (reader->torn()) break; // the cut last line
        if (!line.empty()) visit(QString::fromUtf8(Files::bytesOf(line)));
    }
    return reader->status() == RegularFile::Contents::Status::ok && reader->torn() ? 1 : 0;
}

QString quarantineDir(const QString& root) {
    QString base = root;
    if (base.endsWith(u'/')) base.chop(1);
    return base + QStringLiteral(".quarantine.noindex/");
}

void quarantine(const QString& path, const QString& root, const QString& qroot) {
    if (!path.startsWith(root) || path.split(u'/').contains(QStringLiteral(".."))) return;
    QDir().mkpath(qroot);
    QFile::setPermissions(qroot,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Backups leave it out through the cache tag of the staging folder that holds it.
    const QString destination = qroot + path.mid(root.size());
    QDir().mkpath(QFileInfo(destination).path());
    // The move never replaces a file; a taken name gets the next free suffix.
    if (Files::renameNoReplace(path, destination)) return;
    for (int n = 2; errno == EEXIST && n < 100000; ++n)
        if (Files::renameNoReplace(path, destination + u'.' + QString::number(n))) return;
}

int quarantineCount(const QString& root) {
    int n = 0;
    TreeWalk::walk(quarantineDir(root), [&](const QString&, TreeWalk::Kind kind) {
        if (kind != TreeWalk::Kind::folder) ++n;
    });
    return n;
}

int dropExported(const QString& root, const QList<Exporter::Row>& rows) {
    const QString qroot = quarantineDir(root);
    QStringList files;
    int left = 0;
    TreeWalk::walk(qroot, [&](const QString& rel, TreeWalk::Kind kind) {
        if (kind == TreeWalk::Kind::file)
            files.append(rel);
        else if (kind != TreeWalk::Kind::folder)
            ++left;
    });
    QHash<QString, QList<const Exporter::Row*>> byId;
    if (!files.isEmpty())
        for (const Exporter::Row& row : rows)
            byId[row.messageID].append(&row);
    for (const QString& rel : std::as_const(files)) {
        const QString path = qroot + rel;
        const Exporter::Inspection aside = Exporter::inspectDetail(path);
        const std::optional<QString> hash = normHash(path);
        bool exported = false;
        for (const Exporter::Row* row : byId.value(aside.messageID)) {
            if (!hash || (aside.messageID.isEmpty() && row->bytes != aside.bytes)) continue;
            if ((exported = normHash(root + row->path) == hash)) break;
        }
        if (!exported || ::unlink(QFile::encodeName(path).constData()) != 0) ++left;
    }
    if (left == 0) Exporter::removeStagingCopy(qroot);
    return left;
}

} // namespace Reconcile
