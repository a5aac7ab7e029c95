/*
 * Makes, removes and sweeps private working folders with UUID names under one parent. remove() and
 * sweep() delete only direct children of that parent whose names pass madeHere(), so a wrong path
 * cannot take other data with it.
 */
#include "freespace/SampleCopies.h"

#include "foundation/Paths.h"
#include "platform/TreeWalk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <ctime>

#include <sys/stat.h>

namespace SampleCopies {
namespace {

// A name make() gives: a UUID in its standard text form, nothing else.
bool madeHere(const QString& name) {
    // The length rules out the form with braces, which has 38 characters and would also parse.
    return name.size() == 36 && !QUuid::fromString(name).isNull();
}

} // namespace

QString folder() {
    return Paths::support() + QStringLiteral("samples/");
}

QString make() {
    // The folder itself is narrowed to the user, also when it was made wider.
    Paths::ensure();
    const QString parent = folder();
    if (::mkdir(QFile::encodeName(parent).constData(), 0700) != 0 && errno != EEXIST) return {};
    struct stat st {};
    // lstat does not follow links, so a link in the folder's place is refused before chmod could
    // reach its target.
    if (::lstat(QFile::encodeName(parent).constData(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        ::chmod(QFile::encodeName(parent).constData(), 0700) != 0)
        return {};
    const QString path =
        parent + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + u'/';
    return ::mkdir(QFile::encodeName(path).constData(), 0700) == 0 ? path : QString();
}

bool remove(const QString& path) {
    const QFileInfo info(QDir::cleanPath(path));
    // Compared after cleaning, so a path with ".." cannot pass as a child.
    if (QDir::cleanPath(info.path()) + u'/' != folder() || !madeHere(info.fileName())) return false;
    return TreeWalk::removeTree(QDir::cleanPath(path));
}

void sweep() {
    const std::time_t started = std::time(nullptr);
    TreeWalk::list(folder(), [&](const QString& name, TreeWalk::Kind kind) {
        if (kind != TreeWalk::Kind::folder || !madeHere(name)) return;
        const QString path = folder() + name;
        struct stat st {};
        // Strictly older: a folder changed in the second the sweep began stays.
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && st.st_mtime < started)
            TreeWalk::removeTree(path);
    });
}

} // namespace SampleCopies
