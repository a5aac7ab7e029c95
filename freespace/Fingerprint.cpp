/*
 * Builds one text from the size and modification time of the manifest, metadata and ledger files
 * of each root, without reading their contents, so comparing two texts shows whether those
 * figures, the roots or their order differ.
 */
#include "freespace/CleanupFields.h"
#include "freespace/CleanupPlan.h"

#include <QFile>

#include <charconv>
#include <sys/stat.h>

namespace Cleanup {
namespace {

// The shortest decimal text that reads back as the same double, always with a fraction.
QString shortestDecimal(double value) {
    char buffer[64];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer, error == std::errc() ? end - buffer : 0);
    // A whole number comes out of to_chars without a point: -1 becomes "-1.0".
    if (!text.contains(u'.')) text += QStringLiteral(".0");
    return text;
}

QString item(const QString& path) {
    struct stat st {};
    // lstat describes a link itself, not its target; a failed call yields "|-1|-1.0" after the
    // path.
    const bool known = ::lstat(QFile::encodeName(path).constData(), &st) == 0;
    const qint64 size = known ? qint64(st.st_size) : -1;
    const double time = known ? double(st.st_mtim.tv_sec) + double(st.st_mtim.tv_nsec) / 1e9 : -1.0;
    return path + u'|' + QString::number(size) + u'|' + shortestDecimal(time);
}

} // namespace

QString fingerprint(const QStringList& roots) {
    QStringList items;
    for (const QString& root : roots)
        for (const QString& name : {manifestFile, metaFile, ledgerFile})
            items.append(item(root + name));
    return items.join(u'\n');
}

} // namespace Cleanup
