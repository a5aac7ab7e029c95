#include "export/Exporter.h"
#include "export/NameLine.h"
#include "export/Reconcile.h"
#include "foundation/Log.h"
#include "foundation/TableReading.h"
#include "platform/TreeWalk.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <unistd.h>

namespace Reconcile {
namespace {

QString fileName(const QString& path) {
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString folderOf(const QString& path) {
    return path.left(path.lastIndexOf(u'/') + 1);
}

// The renames the names files record, looked up three ways.
struct Renames {
    QHash<QString, QString> byFolderKey;                      // folder + TAB + key -> file name
    QHash<QString, QString> byPath;                           // folder + file name -> key
    QHash<QString, QList<std::pair<QString, QString>>> byKey; // key -> (folder, file name)

    void add(const NameLine& line) {
        byFolderKey.insert(line.folder + u'\t' + line.key, line.name);
        byPath.insert(line.folder + line.name, line.key);
        byKey[line.key].append({line.folder, line.name});
    }
};

bool sameMessage(const QString& a, const QString& b) {
    const auto ha = normHash(a), hb = normHash(b);
    return ha && hb && *ha == *hb;
}

class Run {
public:
    Run(const QString& stagingRoot, bool byCat, bool dryRun)
        : root_(stagingRoot.endsWith(u'/') ? stagingRoot : stagingRoot + u'/'), byCat_(byCat) {
        report_.dryRun = dryRun;
    }

    Report go() {
        walk();
        readFiles();
        registryPass();
        adoptionPass();
        if (!report_.dryRun && report_.changed()) act();
        return report_;
    }

private:
    void walk() {
        TreeWalk::walk(root_, [&](const QString& rel, TreeWalk::Kind kind) {
            if (kind == TreeWalk::Kind::folder) return;
            if (rel.endsWith(QLatin1String(".eml.part")))
                parts_.append(root_ + rel);
            else if (rel.endsWith(QLatin1String(".eml")))
                messages_.append(root_ + rel);
        });
        messages_.sort();
        report_.partRemoved = int(parts_.size());
        for (const QString& path : std::as_const(messages_)) {
            messageSet_.insert(path);
            byName_[fileName(path)].append(path);
        }
    }

    void readFiles() {
        const Lines registry = completeLines(root_ + regFile);
        registry_ = registry.lines;
        report_.tornLines = registry.torn;
        const Lines done = completeLines(root_ + doneNamesFile);
        const Lines names = completeLines(root_ + namesFile);
        report_.tornNames = done.torn + names.torn;
        for (const QStringList* lines : {&done.lines, &names.lines})
            for (const QString& text : *lines)
                if (const auto line = NameLine::parse(text, root_)) renames_.add(*line);
    }

    QStringList candidates(const QString& key, const std::optional<QString>& folder) const {
        QStringList out;
        const QString plain = key + QStringLiteral(".eml");
        if (folder) {
            out.append(*folder + plain);
            const auto renamed = renames_.byFolderKey.constFind(*folder + u'\t' + key);
            if (renamed != renames_.byFolderKey.constEnd()) out.append(*folder + *renamed);
        } else {
            out += byName_.value(plain);
            for (const auto& [dir, name] : renames_.byKey.value(key))
                out.append(dir + name);
        }
        return out;
    }

    void registryPass() {
        QSet<QString> seenLines;
        for (const QString& line : std::as_const(registry_)) {
            if (seenLines.contains(line)) continue;
            seenLines.insert(line);
            ++report_.keys;
            const qsizetype at = line.indexOf(u'@');
            const QString key = at < 0 ? line : line.left(at);
            const std::optional<QString> folder =
                at < 0 ? std::nullopt : std::optional<QString>(line.mid(at + 1));
            if (!isDigitKey(key)) {
                ++report_.reverted;
                continue;
            }
            QStringList found;
            for (const QString& path : candidates(key, folder))
                if (messageSet_.contains(path) && !found.contains(path)) found.append(path);
            if (found.isEmpty()) {
                ++report_.reverted;
                continue;
            }
            const QString plain = key + QStringLiteral(".eml");
            QString primary = found.first();
            for (const QString& path : std::as_const(found))
                if (fileName(path) != plain) {
                    primary = path;
                    break;
                }
            for (const QString& other : std::as_const(found)) {
                if (other == primary) continue;
                claimed_.insert(other);
                if (sameMessage(other, primary)) {
                    ++report_.duplicates;
                    aside_.append(other);
                } else {
                    ++report_.conflicts;
                }
            }
            claimed_.insert(primary);
            if (Exporter::inspectDetail(primary).valid) {
                ++report_.valid;
                kept_.append(line);
                fileOf_.insert(line, primary);
            } else {
                ++report_.quarantined;
                ++report_.reverted;
                aside_.append(primary);
            }
        }
    }

    bool atForm() const {
        if (byCat_) return true;
        for (const QString& line : registry_)
            if (line.contains(u'@')) return true;
        return false; // kept lines come from the registry as read
    }

    void adoptionPass() {
        const bool at = atForm();
        for (const QString& path : std::as_const(messages_)) {
            if (claimed_.contains(path)) continue;
            const QString name = fileName(path);
            std::optional<QString> key;
            if (isDigitKey(name.chopped(4)))
                key = name.chopped(4);
            else if (renames_.byPath.contains(path))
                key = renames_.byPath.value(path);
            const bool valid = Exporter::inspectDetail(path).valid;
            if (!key) {
                if (valid) {
                    ++report_.foreign;
                } else {
                    ++report_.quarantined;
                    aside_.append(path);
                }
                continue;
            }
            const QString entry = at ? *key + u'@' + folderOf(path) : *key;
            const auto owner = fileOf_.constFind(entry);
            if (owner != fileOf_.constEnd()) {
                if (sameMessage(path, *owner)) {
                    ++report_.duplicates;
                    aside_.append(path);
                } else {
                    ++report_.conflicts;
                }
            } else if (valid) {
                ++report_.adopted;
                kept_.append(entry);
                fileOf_.insert(entry, path);
            } else {
                ++report_.quarantined;
                aside_.append(path);
            }
        }
    }

    void act() {
        for (const QString& part : std::as_const(parts_))
            ::unlink(QFile::encodeName(part).constData());
        const QString qroot = quarantineDir(root_);
        for (const QString& path : std::as_const(aside_))
            quarantine(path, root_, qroot);
        const QString registryPath = root_ + regFile;
        const QString text = kept_.isEmpty() ? QString() : kept_.join(u'\n') + u'\n';
        const auto old = Tables::readUtf8(registryPath);
        if (old.value_or(QString()) == text) return;
        const QString backup = registryPath + QStringLiteral(".bak");
        QFile::remove(backup);
        if (QFile::exists(registryPath)) QFile::copy(registryPath, backup);
        if (!writeAtomic(registryPath, text))
            Log::i(QStringLiteral("reconciliere: registrul NU s-a putut rescrie"));
    }

    const QString root_;
    const bool byCat_;
    Report report_;
    QStringList parts_;
    QStringList messages_;
    QSet<QString> messageSet_;
    QHash<QString, QStringList> byName_;
    QStringList registry_;
    Renames renames_;
    QSet<QString> claimed_;
    QStringList aside_;              // files to move into quarantine, in order
    QStringList kept_;               // registry entries that stay or are adopted
    QHash<QString, QString> fileOf_; // kept entry -> its file
};

} // namespace

Report run(const QString& stagingRoot, bool byCat, bool dryRun) {
    return Run(stagingRoot, byCat, dryRun).go();
}

} // namespace Reconcile
