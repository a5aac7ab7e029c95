#include "engine/CleanExchange.h"

#include "engine/Engine.h"
#include "engine/UserTemp.h"
#include "foundation/ExclusiveLock.h"
#include "foundation/Files.h"
#include "foundation/TableReading.h"
#include "platform/TreeWalk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <ctime>

#include <sys/stat.h>
#include <unistd.h>

namespace CleanExchange {
namespace {

const QString lockName = QStringLiteral("lock");
const QString specName = QStringLiteral("spec.tsv");
const QString outName = QStringLiteral("out.tsv");

bool writeSpec(const QString& path, const QList<QStringList>& rows) {
    QStringList lines;
    for (const QStringList& row : rows)
        lines.append(row.join(u'\t'));
    // The folder is new and the user's only, so the file is written in place; read by the
    // engine at once and removed after, it need not reach the disk.
    return Files::writeNew(path, (lines.join(u'\n') + u'\n').toUtf8());
}

// The folder this exchange made: its files by name and then the folder, so an exchange asked
// thousands of times in a row lists nothing; whatever else is found there (an engine killed
// mid-write) goes with the whole removal.
void removeOwn(const QString& folder) {
    if (folder.isEmpty()) return;
    for (const QString& name : {specName, outName, lockName})
        ::unlink(QFile::encodeName(folder + name).constData());
    if (::rmdir(QFile::encodeName(folder).constData()) != 0) removeFolder(folder);
}

std::optional<Rows> exchange(const QString& folder, const QString& mode,
                             const QList<QStringList>& rows, const QStringList& extra) {
    if (folder.isEmpty()) return std::nullopt;
    const QString spec = folder + specName;
    const QString out = folder + outName;
    if (!writeSpec(spec, rows)) return std::nullopt;
    const QString answer = Engine::runSync(QStringList{mode, spec, out} + extra).trimmed();
    if (!answer.startsWith(QLatin1String("OK"))) return std::nullopt;
    return parse(Tables::readUtf8(out).value_or(QString()));
}

} // namespace

Rows parse(const QString& text) {
    Rows rows;
    for (const QString& line : text.split(u'\n')) {
        QStringList fields = line.split(u'\t');
        if (fields.size() < 2) continue;
        const QString key = fields.takeFirst();
        rows.insert(key, fields);
    }
    return rows;
}

QString makePrivateFolder(const QString& prefix) {
    return UserTemp::makePrivateFolder(prefix);
}

bool isExchangeFolder(const QString& folder) {
    const QFileInfo info(QDir::cleanPath(folder));
    if (!info.isDir()) return false;
    return UserTemp::isPrivateName(folder, kCleanPrefix);
}

bool removeFolder(const QString& folder) {
    if (!isExchangeFolder(folder)) return false;
    return QDir(folder).removeRecursively();
}

std::optional<Rows> run(const QString& mode, const QList<QStringList>& rows,
                        const QStringList& extra) {
    const QString folder = makePrivateFolder(kCleanPrefix);
    if (folder.isEmpty()) return std::nullopt;
    std::optional<Rows> result;
    {
        // Held for the whole exchange, so a sweep by another instance leaves the folder alone.
        const ExclusiveLock inUse(folder + lockName);
        if (inUse.held()) result = exchange(folder, mode, rows, extra);
        removeOwn(folder);
    }
    return result;
}

int sweepLeftovers() {
    const QString temp = UserTemp::folder();
    const std::time_t before = std::time(nullptr) - kLeftoverAgeSeconds;
    int removed = 0;
    TreeWalk::list(temp, [&](const QString& name, TreeWalk::Kind kind) {
        if (kind != TreeWalk::Kind::folder || !name.startsWith(kCleanPrefix)) return;
        const QString folder = temp + u'/' + name + u'/';
        struct stat st {};
        if (!isExchangeFolder(folder) ||
            ::lstat(QFile::encodeName(temp + u'/' + name).constData(), &st) != 0 ||
            !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || st.st_mtime >= before)
            return;
        const ExclusiveLock unused(folder + lockName);
        if (unused.busy()) return;
        if (removeFolder(folder)) ++removed;
    });
    return removed;
}

} // namespace CleanExchange
