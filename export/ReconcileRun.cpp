#include "base/Descriptor.h"
#include "base/RegularFile.h"
#include "export/Exporter.h"
#include "export/NameLine.h"
#include "export/Reconcile.h"
#include "export/StagingName.h"
#include "foundation/Files.h"
#include "foundation/Log.h"
#include "foundation/TableReading.h"
#include "platform/TreeWalk.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace Reconcile {
namespace {

QString fileName(const QString& path) {
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString folderOf(const QString& path) {
    return path.left(path.lastIndexOf(u'/') + 1);
}

// The renames the names files record, looked up three ways, each naming a file that is there.
// A file is named by one line, or a few when saves of its message collided; past `cap` pairs of
// a key and a file, further pairs are damage and are not kept, so memory follows the staged
// files whatever the size of the names files.
struct Renames {
    QHash<QString, QString> byFolderKey; // folder + TAB + key -> file name
    QHash<QString, QString> byPath;      // folder + file name -> key
    QHash<QString, QStringList> byKey;   // key -> folder + file name, each once
    QSet<QString> pairs;                 // key + TAB + folder + file name
    qsizetype cap = 0;

    void add(const NameLine& line) {
        const QString path = line.folder + line.name;
        byPath.insert(path, line.key);
        const QString pair = line.key + u'\t' + path;
        if (!pairs.contains(pair)) {
            if (pairs.size() >= cap) return;
            pairs.insert(pair);
            byKey[line.key].append(path);
        }
        byFolderKey.insert(line.folder + u'\t' + line.key, line.name);
    }
};

// Pairs of a key and a file kept per staged file, and beyond them.
constexpr qsizetype kPairsPerFile = 4;
constexpr qsizetype kSparePairs = 16;

// Registry lines naming no file that are remembered to count their repeats once.
constexpr int kRememberedLines = 100000;

// Whether the stored file holds exactly `bytes` (an unreadable one holds nothing), read in
// pieces so a huge file is never held whole.
bool holds(const QString& path, const QByteArray& bytes) {
    RegularFile::Contents::Status status = RegularFile::Contents::Status::missing;
    const int fd = RegularFile::open(QFile::encodeName(path).toStdString(), status);
    if (fd < 0) return bytes.isEmpty();
    Descriptor file(fd);
    QByteArray piece(65536, Qt::Uninitialized);
    qsizetype at = 0;
    for (;;) {
        const ssize_t n = ::read(fd, piece.data(), size_t(piece.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return bytes.isEmpty();
        if (n == 0) return at == bytes.size();
        if (at + n > bytes.size() || std::memcmp(bytes.constData() + at, piece.constData(), n) != 0)
            return false;
        at += n;
    }
}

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
        if (!StagingName::isOwnFolder(root_)) return report_;
        walk();
        readNames();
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

    // Only renames whose final name is here can decide anything (every lookup ends at a file
    // that is here), so only those are kept.
    void readNames() {
        renames_.cap = kPairsPerFile * messages_.size() + kSparePairs;
        const auto add = [&](const QString& text) {
            const auto line = NameLine::parse(text, root_);
            if (line && messageSet_.contains(line->folder + line->name)) renames_.add(*line);
        };
        report_.tornNames = completeLines(root_ + doneNamesFile, add);
        report_.tornNames += completeLines(root_ + namesFile, add);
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
            out += renames_.byKey.value(key);
        }
        return out;
    }

    // A repeated line counts once. Lines that name a file are bounded by the files; of the
    // others only so many are remembered, so a huge registry cannot fill the memory (past that,
    // a repeat of such a line counts again).
    bool firstSight(const QString& line, bool namesAFile) {
        if (seenLines_.contains(line)) return false;
        if (namesAFile || seenUnclaimed_ < kRememberedLines) {
            seenLines_.insert(line);
            if (!namesAFile) ++seenUnclaimed_;
        }
        return true;
    }

    void registryPass() {
        report_.tornLines = completeLines(root_ + regFile, [&](const QString& line) {
            if (line.contains(u'@')) anyAtLine_ = true;
            registryLine(line);
        });
    }

    void registryLine(const QString& line) {
        const qsizetype at = line.indexOf(u'@');
        const QString key = at < 0 ? line : line.left(at);
        const std::optional<QString> folder =
            at < 0 ? std::nullopt : std::optional<QString>(line.mid(at + 1));
        QStringList found;
        if (isDigitKey(key))
            for (const QString& path : candidates(key, folder))
                if (messageSet_.contains(path) && !found.contains(path)) found.append(path);
        if (!firstSight(line, !found.isEmpty())) return;
        ++report_.keys;
        if (found.isEmpty()) {
            ++report_.reverted;
            return;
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

    // Kept lines come from the registry as read.
    bool atForm() const { return byCat_ || anyAtLine_; }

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
        if (holds(registryPath, text.toUtf8())) return;
        // The backup never opens anything but a regular file: a FIFO would hang it, a link lead
        // it elsewhere. The rename below replaces such an entry itself.
        Files::copyRegular(registryPath, registryPath + QStringLiteral(".bak"));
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
    QSet<QString> seenLines_;
    int seenUnclaimed_ = 0;
    bool anyAtLine_ = false;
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
