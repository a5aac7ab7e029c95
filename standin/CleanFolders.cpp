/*
 * Resolves a folder in steps of falling certainty, id first and path next, and creates a directory
 * only if the caller allows it. The account is settled before either, so an unknown account fails
 * even when the id is valid.
 */
#include "standin/CleanFolders.h"

#include "standin/Maildir.h"

#include <optional>

namespace CleanFolders {
namespace {

int accountIndex(const Mailbox& box, const QString& name) {
    for (int i = 0; i < box.accounts().size(); ++i)
        if (box.accounts()[i].name == name) return i;
    return -1;
}

// The Maildir++ directory name of a folder path; none when the names cannot be one.
std::optional<QString> dirNameFor(const QString& path) {
    // "A/B" becomes ".A.B". Dots separate the levels, so the name is read back and refused unless
    // it yields the same path. The inbox gets an empty name because it is the account's directory
    // itself.
    const QStringList names = path.split(u'/');
    if (names == QStringList{Maildir::kInbox}) return QString();
    const QString dirName = u'.' + names.join(u'.');
    if (Maildir::folderPath(dirName) != names) return std::nullopt;
    return dirName;
}

} // namespace

Place locate(const Mailbox& box, const QString& folderId, const QString& path,
             const QString& account, bool create) {
    const int a = accountIndex(box, account);
    if (a < 0) return {{}, false, QStringLiteral("no-account")};
    // An id found in another account does not count, and the search goes on by path.
    if (const Mailbox::Folder* f = box.folder(folderId); f && f->account == a)
        return {f->id, false, {}};
    for (const Mailbox::Folder& f : box.folders())
        if (f.account == a && f.pathText() == path) return {f.id, false, {}};
    if (!create) return {{}, false, QStringLiteral("failed")};
    const auto dirName = dirNameFor(path);
    if (!dirName) return {{}, false, QStringLiteral("bad-folder")};
    const QString dir = box.root() + u'/' + box.accounts()[a].dir + u'/' + *dirName;
    if (!Maildir::create(dir)) return {{}, false, QStringLiteral("failed")};
    return {{}, true, {}};
}

} // namespace CleanFolders
