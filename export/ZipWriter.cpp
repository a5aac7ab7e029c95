/*
 * Packs a folder tree through libzip and clears up after a pack that was cut short. During the
 * walk entries are only registered, each with a name, a source, a time and attributes; libzip
 * reads the file contents when the archive is closed. The files and the buffers of link targets
 * must therefore stay in place until zip_close returns, which is why the Packing object lives as
 * long as the pack itself. Until that close succeeds, leaving the function discards the archive.
 */
#include "export/ZipWriter.h"

#include "base/TemporaryNames.h"
#include "platform/TreeWalk.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <deque>
#include <memory>

namespace ZipWriter {
namespace {

// Discarding frees the handle without writing anything, which suits every early return. A
// successful zip_close frees the handle itself, so pack has to release it before this closer can
// run.
struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

// The archive of one pack: entries are added by name and written out at the end.
class Packing {
public:
    Packing(zip_t* archive, QString* error) : archive_(archive), error_(error) {}

    bool addFolder(const QString& name, const struct stat& facts) {
        const zip_int64_t index =
            zip_dir_add(archive_, (name + u'/').toUtf8().constData(), ZIP_FL_ENC_UTF_8);
        // A refused folder gives false without a text of its own; pack then fills in its general
        // message.
        return index >= 0 && describe(index, facts);
    }

    bool addFile(const QString& name, const QString& path, const struct stat& facts) {
        // Offset 0 and length 0 select the whole file. A null source is not checked here but in
        // add.
        zip_source_t* source = zip_source_file(archive_, QFile::encodeName(path).constData(), 0, 0);
        return add(name, source, facts);
    }

    // The link's target is the entry's content, as unzip expects of a stored link.
    bool addLink(const QString& name, const QString& path, const struct stat& facts) {
        // The spare byte reveals a target that grew after lstat: for 5 bytes the buffer has 6, and
        // if readlink fills all 6 the target may be cut off, so the entry is refused.
        QByteArray& target = targets_.emplace_back(facts.st_size + 1, '\0');
        const ssize_t length =
            readlink(QFile::encodeName(path).constData(), target.data(), size_t(target.size()));
        if (length < 0 || length >= target.size()) return fail(QStringLiteral("readlink"));
        target.truncate(length);
        return add(name, zip_source_buffer(archive_, target.constData(), zip_uint64_t(length), 0),
                   facts);
    }

    bool fail(const QString& what) {
        // A text already present is kept, so a later failure does not hide the first one.
        if (error_ && error_->isEmpty())
            *error_ = what + QStringLiteral(": ") + QString::fromUtf8(zip_strerror(archive_));
        return false;
    }

private:
    bool add(const QString& name, zip_source_t* source, const struct stat& facts) {
        if (!source) return fail(name);
        const zip_int64_t index =
            zip_file_add(archive_, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // libzip takes over the source only when the entry is added, so a refused one is still
            // ours to free.
            zip_source_free(source);
            return fail(name);
        }
        return describe(index, facts);
    }

    // The entry's time and its Unix type and mode, as a Unix zip tool records them (with the
    // folder bit that readers of other systems look for).
    bool describe(zip_int64_t index, const struct stat& facts) {
        const auto entry = zip_uint64_t(index);
        const zip_uint32_t dosFolder = S_ISDIR(facts.st_mode) ? 0x10 : 0;
        // The Unix type and mode fill the upper 16 bits and the DOS attributes the lower ones: a
        // folder of mode 040755 (0x41ED) gives 0x41ED0010. The cast comes before the shift because
        // a regular file's 0x81A4 would not fit a signed int once shifted.
        const zip_uint32_t attributes = zip_uint32_t(facts.st_mode & 0xFFFF) << 16 | dosFolder;
        if (zip_file_set_mtime(archive_, entry, facts.st_mtime, 0) != 0 ||
            zip_file_set_external_attributes(archive_, entry, 0, ZIP_OPSYS_UNIX, attributes) != 0)
            return fail(QStringLiteral("attributes"));
        return true;
    }

    zip_t* archive_;
    QString* error_;
    // libzip gets pointers into these arrays and is told not to free them. A deque leaves its
    // elements where they are as it grows, so the reference held in addLink stays good too.
    std::deque<QByteArray> targets_; // read by the archive when it is written
};

// Tests only the first path component: "tmp*" leaves out "tmp1/a/b" but keeps "docs/tmp1".
bool leftOutBy(const QString& relative, const QList<QRegularExpression>& patterns) {
    const QString first = relative.section(u'/', 0, 0);
    for (const QRegularExpression& pattern : patterns)
        if (pattern.match(first).hasMatch()) return true;
    return false;
}

} // namespace

bool pack(const QString& parent, const QString& top, const QStringList& leftOut,
          const QString& zipPath, QString* error) {
    int code = 0;
    // ZIP_EXCL refuses an existing file. On failure there is no archive to ask for the reason, so
    // the text has to be made from the code.
    Archive archive(zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_EXCL, &code));
    if (!archive) {
        if (error) {
            zip_error_t described;
            zip_error_init_with_code(&described, code);
            *error = QString::fromUtf8(zip_error_strerror(&described));
            zip_error_fini(&described);
        }
        return false;
    }
    // Converted once for the whole walk. The expressions are anchored, so a pattern must match the
    // entire name, not a part of it.
    QList<QRegularExpression> patterns;
    for (const QString& pattern : leftOut)
        patterns.append(
            QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern)));

    Packing packing(archive.get(), error);
    const QString root = parent + u'/' + top;
    // Filled anew by lstat for the root and then for each entry. As lstat does not follow links, a
    // root that is a link fails the folder test.
    struct stat facts {};
    bool ok = lstat(QFile::encodeName(root).constData(), &facts) == 0 && S_ISDIR(facts.st_mode) &&
              packing.addFolder(top, facts);
    ok = ok && TreeWalk::walk(root, [&](const QString& relative, TreeWalk::Kind kind) {
             // Returning does not tell the walk to skip a folder's contents, so the left-out test
             // is made for each entry below it as well.
             if (!ok || leftOutBy(relative, patterns)) return;
             const QString path = root + u'/' + relative;
             const QString name = top + u'/' + relative;
             if (lstat(QFile::encodeName(path).constData(), &facts) != 0) {
                 ok = packing.fail(relative);
                 return;
             }
             switch (kind) {
             case TreeWalk::Kind::folder:
                 ok = packing.addFolder(name, facts);
                 break;
             case TreeWalk::Kind::file:
                 ok = packing.addFile(name, path, facts);
                 break;
             case TreeWalk::Kind::link:
                 ok = packing.addLink(name, path, facts);
                 break;
             case TreeWalk::Kind::other: // a device or a pipe has nothing to pack
                 break;
             }
         });
    if (!ok) {
        // Covers failures that recorded no text, such as a root that is not a folder.
        if (error && error->isEmpty()) *error = QStringLiteral("cannot read ") + root;
        return false;
    }
    // Everything is read and written now; the archive is discarded on any failure.
    if (zip_close(archive.get()) != 0) {
        // A failed zip_close leaves the archive allocated, so its error text can still be read
        // here; the closer frees it on return.
        packing.fail(QStringLiteral("write"));
        QFile::remove(zipPath);
        return false;
    }
    (void)archive.release();
    return true;
}

// Sweeps the one folder that holds the archive, comparing names as encoded bytes. The files of a
// pack still running to the same path match too, so none may be in progress.
int removeUnfinished(const QString& zipPath) {
    const QFileInfo archive(zipPath);
    const std::string name = QFile::encodeName(archive.fileName()).toStdString();
    return TemporaryNames::sweep(
        QFile::encodeName(archive.path()).toStdString(), [&](std::string_view entry) {
            return entry == name || TemporaryNames::isOfArchive(entry, name);
        });
}

} // namespace ZipWriter
