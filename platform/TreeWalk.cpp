#include "platform/TreeWalk.h"

#include "platform/Parallel.h"

#include <QFile>
#include <QStringBuilder>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <vector>

namespace TreeWalk {
namespace {

// Deeper trees than this are not ours and are not entered.
constexpr int kMaxDepth = 256;

Kind kindOf(int parent, const dirent* entry) {
    switch (entry->d_type) {
    case DT_REG:
        return Kind::file;
    case DT_DIR:
        return Kind::folder;
    case DT_LNK:
        return Kind::link;
    case DT_UNKNOWN:
        break;
    default:
        return Kind::other;
    }
    struct stat st {};
    if (::fstatat(parent, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) return Kind::other;
    if (S_ISREG(st.st_mode)) return Kind::file;
    if (S_ISDIR(st.st_mode)) return Kind::folder;
    if (S_ISLNK(st.st_mode)) return Kind::link;
    return Kind::other;
}

bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

// Calls `each` with the folder's descriptor and every entry but "." and "..", until `each`
// answers false. Takes over `fd`. False when it was stopped.
template <class F> bool forEachEntryWhile(int fd, F each) {
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return true;
    }
    bool going = true;
    while (const dirent* entry = going ? ::readdir(dir) : nullptr)
        going = isDotOrDotDot(entry->d_name) || each(::dirfd(dir), entry);
    ::closedir(dir);
    return going;
}

template <class F> void forEachEntry(int fd, F each) {
    forEachEntryWhile(fd, [&](int parent, const dirent* entry) {
        each(parent, entry);
        return true;
    });
}

int openChild(int parent, const char* name) {
    return ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

int openRoot(const QString& root) {
    return ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Visits every entry below the folder open at `fd` (taken over) until `visit` answers false;
// false when it was stopped.
bool walkOpen(int fd, const QString& prefix, int depth, int maxDepth,
              const std::function<bool(const QString&, Kind)>& visit) {
    return forEachEntryWhile(fd, [&](int parent, const dirent* entry) {
        // Built at its exact size: a walk of a large export holds every path it lists.
        const QString rel = prefix.isEmpty() ? QFile::decodeName(entry->d_name)
                                             : QString(prefix % QFile::decodeName(entry->d_name));
        const Kind kind = kindOf(parent, entry);
        if (!visit(rel, kind)) return false;
        if (kind != Kind::folder || depth >= maxDepth) return true;
        const int child = openChild(parent, entry->d_name);
        return child < 0 || walkOpen(child, rel + u'/', depth + 1, maxDepth, visit);
    });
}

bool walkAll(const QString& root, int maxDepth,
             const std::function<void(const QString&, Kind)>& visit) {
    const int fd = openRoot(root);
    if (fd < 0) return false;
    walkOpen(fd, QString(), 0, maxDepth, [&](const QString& rel, Kind kind) {
        visit(rel, kind);
        return true;
    });
    return true;
}

// Keeps the first failure's errno; called from several threads at once.
void noteFailure(bool failed, std::atomic<int>& error) {
    if (!failed) return;
    int none = 0;
    error.compare_exchange_strong(none, errno);
}

// Empties the folder open at `fd` (taken over) without following links. Its files go several
// at a time: where the file system hands freed blocks back to the medium one file at a time,
// each removal waits on the medium, and the waits overlap.
void emptyFolder(int fd, int depth, std::atomic<int>& error) {
    std::vector<QByteArray> files;
    std::vector<QByteArray> folders;
    const int kept = ::dup(fd); // the listing closes `fd`; the removals need the folder still
    if (kept < 0) {
        noteFailure(true, error);
        ::close(fd);
        return;
    }
    forEachEntry(fd, [&](int parent, const dirent* entry) {
        const bool folder = kindOf(parent, entry) == Kind::folder && depth < kMaxDepth;
        (folder ? folders : files).emplace_back(entry->d_name);
    });
    forEachIndex(qsizetype(files.size()), [&](qsizetype i) {
        noteFailure(::unlinkat(kept, files[size_t(i)].constData(), 0) != 0, error);
        return true;
    });
    for (const QByteArray& name : folders) {
        const int child = openChild(kept, name.constData());
        noteFailure(child < 0, error);
        if (child >= 0) emptyFolder(child, depth + 1, error);
        noteFailure(::unlinkat(kept, name.constData(), AT_REMOVEDIR) != 0, error);
    }
    ::close(kept);
}

} // namespace

bool walk(const QString& root, const std::function<void(const QString&, Kind)>& visit) {
    return walkAll(root, kMaxDepth, visit);
}

std::optional<QString> find(const QString& root,
                            const std::function<bool(const QString&, Kind)>& match) {
    const int fd = openRoot(root);
    if (fd < 0) return std::nullopt;
    std::optional<QString> found;
    walkOpen(fd, QString(), 0, kMaxDepth, [&](const QString& rel, Kind kind) {
        if (match(rel, kind)) found = rel;
        return !found;
    });
    return found;
}

bool list(const QString& root, const std::function<void(const QString&, Kind)>& visit) {
    return walkAll(root, 0, visit);
}

std::optional<QStringList> children(const QString& root) {
    QStringList names;
    if (!list(root, [&](const QString& name, Kind) { names.append(name); })) return std::nullopt;
    return names;
}

bool removeTree(const QString& path, int* error) {
    QString clean = path;
    while (clean.size() > 1 && clean.endsWith(u'/'))
        clean.chop(1);
    const QByteArray name = QFile::encodeName(clean);
    std::atomic<int> first = 0;
    struct stat st {};
    if (::lstat(name.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            const int fd =
                ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            noteFailure(fd < 0, first);
            if (fd >= 0) emptyFolder(fd, 0, first);
            noteFailure(::rmdir(name.constData()) != 0, first);
        } else {
            noteFailure(::unlink(name.constData()) != 0, first);
        }
    } else if (errno != ENOENT) {
        noteFailure(true, first);
    }
    if (::lstat(name.constData(), &st) != 0 && errno == ENOENT) return true;
    if (error) *error = first ? first.load() : EEXIST;
    return false;
}

} // namespace TreeWalk
