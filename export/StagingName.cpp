/*
 * Makes a dated folder name, finds a variant of it that is free on disk, and tells a real folder
 * from a link. Nothing here creates or reserves a name, so an unused one stays free only until
 * something takes it.
 */
#include "export/StagingName.h"

#include "export/Exporter.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace StagingName {

QString base(const QDateTime& when, const QString& label) {
    QString name = Exporter::exportPrefix + when.toString(QStringLiteral("yyyy-MM-dd_HHmm"));
    const QString clean = Exporter::cleanLabel(label);
    if (!clean.isEmpty()) name += u'_' + clean;
    return name;
}

namespace {

bool taken(const QString& staging, const QString& name) {
    for (const QString& suffix :
         {QString(), QStringLiteral(".zip"), QStringLiteral(".quarantine.noindex")}) {
        // A dangling link still occupies the name.
        if (QFileInfo(staging + name + suffix).exists() ||
            QFileInfo(staging + name + suffix).isSymLink())
            return true;
    }
    return false;
}

} // namespace

QString unused(const QString& name, const QString& staging) {
    if (!taken(staging, name)) return name;
    // The bare name counts as the first, so numbering starts at 2: with "x" and "x_2.zip" present
    // the result is "x_3".
    for (int n = 2;; ++n) {
        const QString candidate = name + u'_' + QString::number(n);
        if (!taken(staging, candidate)) return candidate;
    }
}

bool isOwnFolder(const QString& root) {
    QString clean = root;
    // A final slash would make lstat follow a link and report the folder behind it. The size test
    // leaves a lone "/" whole.
    while (clean.size() > 1 && clean.endsWith(u'/'))
        clean.chop(1);
    struct stat st {};
    return ::lstat(QFile::encodeName(clean).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace StagingName
