/*
 * Builds the texts shown for paths, sizes, counts and restore results, and passes the facet keys
 * through from FacetKeys. Wording comes from the text table, and where entry is used a missing
 * entry has a fallback. The restore sentence starts from the total and appends a further sentence
 * for each special count above zero.
 */
#include "freespace/CleanupModel.h"

#include "foundation/ByteCount.h"
#include "foundation/NumberText.h"
#include "foundation/Texts.h"
#include "freespace/FacetKeys.h"
#include "platform/HomeFolder.h"

namespace {

// The table's text for `key`, or `fallback` when the table lacks it.
QString entry(const QString& key, const QString& fallback) {
    return STR().value(key, fallback);
}

// The entry with its one placeholder replaced by the number; a missing entry is the number alone.
QString sentence(const char* key, const char* name, int n) {
    const QString placeholder = QStringLiteral("{%1}").arg(QLatin1String(name));
    // The fallback is the placeholder itself: for name "b" and 3, a missing entry starts as "{b}"
    // and becomes "3".
    return entry(QLatin1String(key), placeholder).replace(placeholder, CleanupModel::number(n));
}

} // namespace

QString CleanupModel::displayPath(const QString& path) {
    QString home = platform::realHome();
    // Trailing slashes are cut so that the prefix test below sees one form; the size test keeps a
    // lone "/".
    while (home.size() > 1 && home.endsWith(u'/'))
        home.chop(1);
    // With "/" as home, absolute paths would all be shortened, so the path is returned as it is.
    if (home.isEmpty() || home == u"/") return path;
    // The added slash keeps /home/annex from passing as a path inside /home/ann. The slash
    // survives the cut: /home/ann/Mail becomes ~/Mail.
    if (path == home || path.startsWith(home + u'/')) return u'~' + path.mid(home.size());
    return path;
}

QString CleanupModel::blockedText(const QString& key, Cleanup::Blocked blocked,
                                  const QStringList& roots) {
    // Any value other than the three tested takes the "ledger" text.
    const char* word = blocked == Cleanup::Blocked::busy       ? "busy"
                       : blocked == Cleanup::Blocked::missing  ? "missing"
                       : blocked == Cleanup::Blocked::readOnly ? "readOnly"
                                                               : "ledger";
    QStringList shown;
    for (const QString& root : roots)
        shown.append(displayPath(root));
    return AT(key + u'.' + QLatin1String(word), {{QStringLiteral("p"), shown.join(", ")}});
}

QString CleanupModel::size(qint64 bytes) {
    return fileSizeText(bytes);
}

QString CleanupModel::number(qint64 n) {
    return NumberText::local(n);
}

QString CleanupModel::countText(qint64 n) {
    // Exactly 1 takes the singular; 0 takes the plural.
    const QString word = n == 1 ? entry(QStringLiteral("ch.message1"), QStringLiteral("message"))
                                : entry(QStringLiteral("ch.messages"), QStringLiteral("messages"));
    return number(n) + u' ' + word;
}

QString CleanupModel::shortFolder(const QString& name) {
    // Cuts one leading prefix, so "[Gmail]/Sent" becomes "Sent"; "[Gmail]" without the slash stays
    // whole.
    for (const QLatin1String prefix : {QLatin1String("[Gmail]/"), QLatin1String("[Google Mail]/")})
        if (name.startsWith(prefix)) return name.mid(prefix.size());
    return name;
}

QString CleanupModel::folderKey(const Cleanup::Meta& meta) {
    return FacetKeys::folderKey(meta);
}

int CleanupModel::yearKey(const Cleanup::Meta& meta) {
    return FacetKeys::yearKey(meta);
}

QStringList CleanupModel::labelKeys(const Cleanup::Meta& meta) {
    return FacetKeys::labelKeys(meta);
}

QString CleanupModel::restoreSentence(int imported, int movedBack, int duplicates, int failed,
                                      int newFolders, int accountsGone) {
    // A missing done entry, like every missing entry here, stands for its first number alone.
    QString text = entry(QStringLiteral("cl.restore.done"), QStringLiteral("{n}"));
    // Messages moved back count in the total and are named again below: 5 imported and 2 moved
    // back give 7 here, then a sentence about the 2.
    text.replace(QStringLiteral("{n}"), number(imported + movedBack))
        .replace(QStringLiteral("{d}"), number(duplicates));
    const auto add = [&](bool when, const char* key, const char* name, int n) {
        if (when) text += u' ' + sentence(key, name, n);
    };
    add(movedBack > 0, "cl.restore.back", "b", movedBack);
    add(newFolders > 0, "cl.restore.folders", "f", newFolders);
    add(accountsGone > 0, "cl.restore.noacct", "a", accountsGone);
    add(failed > 0, "cl.restore.fail", "n", failed);
    return text;
}
