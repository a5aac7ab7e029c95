#include "export/Exporter.h"
#include "export/NameLine.h"
#include "export/Reconcile.h"
#include "foundation/Files.h"
#include "foundation/Log.h"
#include "foundation/TableReading.h"
#include "platform/TreeWalk.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace Exporter {
namespace {

bool present(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Removes the ".eml.part" files an interrupted write left; returns how many went.
int removeParts(const QString& root) {
    QStringList parts;
    TreeWalk::walk(root, [&](const QString& rel, TreeWalk::Kind kind) {
        if (kind != TreeWalk::Kind::folder && rel.endsWith(QLatin1String(".eml.part")))
            parts.append(rel);
    });
    int removed = 0;
    for (const QString& rel : parts)
        if (::unlink(QFile::encodeName(root + rel).constData()) == 0) ++removed;
    return removed;
}

} // namespace

int applyNames(const QString& stagingRoot) {
    const QString root = stagingRoot.endsWith(u'/') ? stagingRoot : stagingRoot + u'/';
    const int parts = removeParts(root);
    if (parts > 0)
        Log::i(QStringLiteral("staging: ") + QString::number(parts) +
               QStringLiteral(" fișiere .part rămase de la o scriere întreruptă, șterse"));
    const QString namesPath = root + Reconcile::namesFile;
    int count = 0;
    bool moveFailed = false;
    const auto names = Files::lines(namesPath);
    for (std::string_view bytes; names->next(bytes);) {
        // A line that is not UTF-8, or was cut short at the end of the file, is skipped on its
        // own: never applied as far as it decodes.
        if (bytes.empty() || names->torn()) continue;
        const std::optional<QString> text = Tables::strictUtf8(Files::bytesOf(bytes));
        const auto line = text ? NameLine::parse(*text, root) : std::nullopt;
        if (!line) continue;
        const QString src = line->folder + line->key + QStringLiteral(".eml");
        QString dst = line->folder + line->name;
        if (src == dst || !present(src)) continue;
        if (present(dst)) {
            const auto ours = Reconcile::normHash(src), theirs = Reconcile::normHash(dst);
            if (ours && theirs && *ours == *theirs) {
                ::unlink(QFile::encodeName(src).constData());
                ++count;
                continue;
            }
            dst = line->folder + line->name.chopped(4) + u'_' + line->key + QStringLiteral(".eml");
        }
        // Never over an existing file: a taken name is a failed move, tried again next time.
        if (Files::renameNoReplace(src, dst))
            ++count;
        else
            moveFailed = true;
    }
    if (moveFailed || names->status() != RegularFile::Contents::Status::ok) return count;
    const QString donePath = root + Reconcile::doneNamesFile;
    if (Files::joinLinesAtomic(donePath, {donePath, namesPath}))
        ::unlink(QFile::encodeName(namesPath).constData());
    return count;
}

} // namespace Exporter
