#pragma once
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The file work of moving and deleting export folders. Every walk here lists symbolic links
// without ever following them; callers decide what a link means.
namespace ExportAdmin {

// Files and bytes of an export folder.
struct Size {
    int files = 0;
    qint64 bytes = 0;

    bool operator==(const Size&) const = default;
};

// True for ".DS_Store" and names beginning with "._": never counted, copied or compared.
bool skip(const QString& name);

// One entry below a root, skipped names and everything inside a skipped folder left out.
struct Entry {
    enum class Kind { folder, file, link, other };
    QString relative; // to the root, without a leading "/"
    Kind kind = Kind::other;
};

// Visits every entry below `root` (without its trailing "/") in the walk's order, parents
// before their contents, until `visit` answers false. The kinds come from the listing, so a
// walk costs no stat per entry. False when the root cannot be walked or the visit stopped it.
bool walk(const QString& root, const std::function<bool(const Entry&)>& visit);

// The regular files below `root` (links not counted) and their total size. (0, 0) when the
// folder is missing.
Size size(const QString& root);

// The relative paths of the regular files below `root`, sorted by plain text order.
QStringList filesOf(const QString& root);

// True when both files can be read and hold the same bytes; read in 1 MiB chunks. With
// `bFromMedium`, b's cached pages are dropped first, so a copy that is durable already is read
// back from the disk.
bool identical(const QString& a, const QString& b, bool bFromMedium = false);

// Copies the regular file `from` to the new file `to`: neither may be a symbolic link and `to`
// must not exist yet. The modification time is carried over; the copy is not yet durable. On
// failure the partial copy is removed and the result is the system's description of the error.
std::optional<QString> copyFile(const QString& from, const QString& to);

// Removes `path` and everything inside it without following any symbolic link (a link is
// removed itself). None on success, else the system's description of the error.
std::optional<QString> removeTree(const QString& path);

} // namespace ExportAdmin
