/*
 * Does the file work behind moving and deleting exports. size(), filesOf() and, in the move, the
 * copy all go through walk(), so they agree on which entries belong to an export. Copying and
 * removing are handed to fileOps(), whose error numbers become readable text here.
 */
#include "export/ExportAdminFiles.h"

#include "export/FileOps.h"
#include "platform/FileCopy.h"
#include "platform/TreeWalk.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <sys/stat.h>

namespace ExportAdmin {
namespace {

constexpr qint64 kCompareChunk = 1 << 20;

// Each part is tested, not just the last, so "A/._B/x" is left out because of its middle folder.
bool skippedPath(const QString& relative) {
    for (const QStringView part : QStringView(relative).split(u'/'))
        if (skip(part.toString())) return true;
    return false;
}

QString errorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

Entry::Kind kindOf(TreeWalk::Kind kind) {
    switch (kind) {
    case TreeWalk::Kind::file:
        return Entry::Kind::file;
    case TreeWalk::Kind::folder:
        return Entry::Kind::folder;
    case TreeWalk::Kind::link:
        return Entry::Kind::link;
    case TreeWalk::Kind::other:
        break;
    }
    return Entry::Kind::other;
}

} // namespace

bool skip(const QString& name) {
    return name == u".DS_Store" || name.startsWith(u"._");
}

bool walk(const QString& root, const std::function<bool(const Entry&)>& visit) {
    const QFileInfo top(root);
    if (!top.isDir() || top.isSymLink()) return false;
    bool stopped = false;
    const bool walked = TreeWalk::walk(root, [&](const QString& relative, TreeWalk::Kind kind) {
        // The visitor passed to the tree walk returns nothing and cannot end it, so after a stop
        // the remaining entries are listed but ignored.
        if (stopped || skippedPath(relative)) return;
        stopped = !visit({relative, kindOf(kind)});
    });
    return walked && !stopped;
}

Size size(const QString& root) {
    Size total;
    const QString prefix = root.endsWith(u'/') ? root : root + u'/';
    walk(root, [&](const Entry& e) {
        if (e.kind != Entry::Kind::file) return true;
        ++total.files;
        struct stat st {};
        // lstat() measures the entry itself and never a link's target. A file that vanished since
        // the listing still counts as a file, with 0 bytes.
        if (::lstat(QFile::encodeName(prefix + e.relative).constData(), &st) == 0)
            total.bytes += st.st_size;
        return true;
    });
    return total;
}

QStringList filesOf(const QString& root) {
    QStringList out;
    walk(root, [&](const Entry& e) {
        if (e.kind == Entry::Kind::file) out.append(e.relative);
        return true;
    });
    // Two folders may list their entries in different orders; sorting lets the caller compare the
    // lists as a whole.
    out.sort();
    return out;
}

bool identical(const QString& a, const QString& b, bool bFromMedium) {
    QFile fa(a);
    QFile fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly)) return false;
    if (bFromMedium) platform::dropCached(fb.handle());
    for (;;) {
        const QByteArray ca = fa.read(kCompareChunk);
        const QByteArray cb = fb.read(kCompareChunk);
        // Files of different length differ here at the latest when the shorter one ends: 2 MiB
        // against 2.5 MiB gives an empty third chunk against half a MiB.
        if (ca != cb) return false;
        // read() returns an empty array both at the end and on an error, so the files are equal
        // only if neither reports one.
        if (ca.isEmpty()) return fa.error() == QFile::NoError && fb.error() == QFile::NoError;
    }
}

std::optional<QString> copyFile(const QString& from, const QString& to) {
    if (const int error = fileOps().copy(from, to)) return errorText(error);
    return std::nullopt;
}

std::optional<QString> removeTree(const QString& path) {
    if (const std::optional<int> error = fileOps().removeTree(path)) return errorText(*error);
    return std::nullopt;
}

} // namespace ExportAdmin
