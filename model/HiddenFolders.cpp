/*
 * Decides whether a scanned folder is left out of the folder lists, first by its role rank and
 * then by the name of its top folder, looked up in one fixed set of names in several languages.
 */
#include "model/HiddenFolders.h"

#include <QStringList>

namespace HiddenFolders {

// Built on the first call and shared from then on; C++ makes that first initialization
// thread-safe. Entries must be lower case, since only the looked-up name is lowered, and accents
// are not folded, which is why some Romanian names appear both with and without them.
const QSet<QString>& names() {
    static const QSet<QString> set{QStringLiteral("deleted items"),
                                   QStringLiteral("deleted messages"),
                                   QStringLiteral("trash"),
                                   QStringLiteral("junk"),
                                   QStringLiteral("junk e-mail"),
                                   QStringLiteral("junk email"),
                                   QStringLiteral("spam"),
                                   QStringLiteral("elemente șterse"),
                                   QStringLiteral("elemente sterse"),
                                   QStringLiteral("mesaje șterse"),
                                   QStringLiteral("mesaje sterse"),
                                   QStringLiteral("mesaje nedorite"),
                                   QStringLiteral("silinmiş öğeler"),
                                   QStringLiteral("gereksiz e-posta"),
                                   QStringLiteral("gereksiz"),
                                   QStringLiteral("çöp kutusu"),
                                   QStringLiteral("gelöschte objekte"),
                                   QStringLiteral("papierkorb"),
                                   QStringLiteral("éléments supprimés"),
                                   QStringLiteral("corbeille"),
                                   QStringLiteral("courrier indésirable"),
                                   QStringLiteral("elementos eliminados"),
                                   QStringLiteral("eliminados"),
                                   QStringLiteral("correo no deseado"),
                                   QStringLiteral("drafts"),
                                   QStringLiteral("virus"),
                                   QStringLiteral("ciorne"),
                                   QStringLiteral("taslaklar"),
                                   QStringLiteral("entwürfe"),
                                   QStringLiteral("brouillons"),
                                   QStringLiteral("borradores")};
    return set;
}

// The rank is enough on its own, whatever the folder is called. Otherwise the whole top name must
// match, ignoring case: "Trash/2024" is hidden through "trash", while "Work/Trash" and "Trash 2"
// are not.
bool isHidden(int rank, const QString& path) {
    if (rank >= 2 && rank <= 4) return true;
    // Empty parts are skipped, so a leading slash does not hide the top name: "/Spam/Old" still
    // gives "Spam". An empty path, or one of slashes only, has no parts and is looked up as it is,
    // which matches nothing.
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    const QString top = parts.isEmpty() ? path : parts.front();
    return names().contains(top.toLower());
}

} // namespace HiddenFolders
