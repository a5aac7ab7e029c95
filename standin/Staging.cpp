#include "standin/Staging.h"

#include "foundation/Files.h"
#include "foundation/TableReading.h"
#include "foundation/Tables.h"
#include "standin/Faults.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <utility>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool writeAll(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n <= 0) return false;
        data += n;
        size -= n;
    }
    return true;
}

// Writes bytes [from, to) of `bytes`.
std::function<bool(int, qint64, qint64)> fromMemory(const QByteArray& bytes) {
    return [&bytes](int fd, qint64 from, qint64 to) {
        return writeAll(fd, bytes.constData() + from, to - from);
    };
}

// Copies bytes [from, to) of the file `source` in the kernel; where it cannot (another file
// system of old), through a buffer.
std::function<bool(int, qint64, qint64)> fromFile(int source) {
    return [source](int fd, qint64 from, qint64 to) {
        for (off_t at = off_t(from); at < to;) {
            const ssize_t n = ::copy_file_range(source, &at, fd, nullptr, size_t(to - at), 0);
            if (n > 0) continue;
            if (n == 0) return false; // the source ended early
            if (errno == EINTR) continue;
            if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
                return false;
            char buffer[64 * 1024];
            while (at < to) {
                const ssize_t got =
                    ::pread(source, buffer, size_t(std::min<qint64>(sizeof buffer, to - at)), at);
                if (got <= 0 || !writeAll(fd, buffer, got)) return false;
                at += got;
            }
        }
        return true;
    };
}

// A block of messages is written once it holds this many, or its first is this old.
constexpr qsizetype kBlockMessages = 256;
constexpr qint64 kBlockMs = 200;

qint64 nowMs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// One step of the block writes, where the "crash-in-block" fault can end the run.
void blockStep() {
    crashPoint(QStringLiteral("crash-in-block"));
}

QByteArray tsvLine(const QStringList& fields) {
    QStringList clean;
    for (const QString& f : fields)
        clean.append(Tables::cleanField(f));
    return (clean.join(u'\t') + u'\n').toUtf8();
}

} // namespace

std::optional<Staging> Staging::open(const QString& root, bool byCategory) {
    if (!QDir().mkpath(root)) return std::nullopt;
    Staging s;
    s.root_ = root;
    const QString registry = root + registryName();
    QByteArray text = Files::read(registry).value_or(QByteArray());
    if (!text.isEmpty() && !text.endsWith('\n')) {
        // A run that died mid-line: the cut entry does not count, and new lines must not join it.
        text.truncate(text.lastIndexOf('\n') + 1);
        if (!Files::writeAtomic(registry, text)) return std::nullopt;
    }
    s.atForm_ = byCategory;
    for (const QByteArray& line : text.split('\n')) {
        if (line.isEmpty()) continue;
        s.entries_.insert(QString::fromUtf8(line));
        if (line.contains('@')) s.atForm_ = true;
    }
    return s;
}

QString Staging::folder(const QStringList& names) const {
    return root_ + names.join(u'/') + u'/';
}

bool Staging::registered(const QString& id, const QString& folder) const {
    return entries_.contains(id) || entries_.contains(id + u'@' + folder);
}

bool Staging::writeFile(const QString& folder, const QString& name, qint64 size,
                        const std::function<bool(int fd, qint64 from, qint64 to)>& put, bool step) {
    const int dir = folders_->open(folder, true);
    if (dir < 0) return false;
    const QByteArray final = QFile::encodeName(name);
    const QByteArray part = final + ".part";
    const int fd = ::openat(dir, part.constData(),
                            O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    // The file goes in one piece unless a fault stops the run half-way.
    const qint64 half = step && faults().actAtSteps() ? size / 2 : size;
    bool ok = put(fd, 0, half);
    if (step) {
        faultStep(); // a run killed here leaves the ".eml.part" half written
        if (lineOpen_) ok = finish() && ok;
    }
    ok = ok && put(fd, half, size);
    ok = ::close(fd) == 0 && ok;
    if (ok) {
        loose_.append({dir, final});
        return true;
    }
    ::unlinkat(dir, part.constData(), 0);
    return false;
}

bool Staging::append(std::unique_ptr<Files::Appender>& file, const QString& name,
                     const QByteArray& record) {
    if (!file) file = std::make_unique<Files::Appender>(root_ + name);
    return file->append(record);
}

bool Staging::save(const QString& folder, const QString& id, const QByteArray& bytes) {
    return writeFile(folder, id + QStringLiteral(".eml"), bytes.size(), fromMemory(bytes), true);
}

bool Staging::copy(const QString& folder, const QString& id, int source, qint64 size) {
    return writeFile(folder, id + QStringLiteral(".eml"), size, fromFile(source), true);
}

bool Staging::saveAs(const QString& folder, const QString& name, const QByteArray& bytes) {
    return writeFile(folder, name, bytes.size(), fromMemory(bytes), false);
}

void Staging::askRename(const QString& folder, const QString& id, const QString& finalName) {
    if (messages_++ == 0) blockStartMs_ = nowMs();
    namesBlock_ += tsvLine({folder, id, finalName});
}

void Staging::describe(const QString& folder, const QString& id, const QStringList& fields) {
    metaBlock_ += tsvLine(QStringList{folder, id} + fields);
}

void Staging::enroll(const QString& id, const QString& folder, bool tornEnd) {
    const QString entry = atForm_ ? id + u'@' + folder : id;
    // Known at once, so the same message met again in this block is not written twice.
    entries_.insert(entry);
    block_.append({entry, std::exchange(loose_, {})});
    if (tornEnd || due()) flush(tornEnd);
}

void Staging::abandon() {
    unlinkParts(std::exchange(loose_, {}));
    if (due()) flush(false);
}

void Staging::unlinkParts(const QList<StagedFile>& files) {
    for (const StagedFile& f : files)
        ::unlinkat(f.dir, (f.name + ".part").constData(), 0);
}

bool Staging::due() const {
    return messages_ >= kBlockMessages || nowMs() - blockStartMs_ >= kBlockMs;
}

void Staging::flush(bool tornEnd) {
    const QList<Enrolled> block = std::exchange(block_, {});
    const QByteArray names = std::exchange(namesBlock_, {});
    const QByteArray meta = std::exchange(metaBlock_, {});
    messages_ = 0;
    // Lines first: a file under its final name always has them.
    const bool described = (names.isEmpty() || append(names_, namesName(), names)) &&
                           (meta.isEmpty() || append(meta_, metaName(), meta));
    QByteArray registry;
    qint64 lines = 0;
    for (const Enrolled& message : block) {
        bool ok = described;
        for (qsizetype i = 0; ok && i < message.files.size(); ++i) {
            const StagedFile& f = message.files[i];
            blockStep();
            ok = ::renameat(f.dir, (f.name + ".part").constData(), f.dir, f.name.constData()) == 0;
        }
        if (!ok) {
            unlinkParts(message.files);
            entries_.remove(message.entry);
            ++lost_;
            continue;
        }
        registry += (message.entry + u'\n').toUtf8();
        ++lines;
    }
    if (lines == 0) return;
    if (tornEnd) registry.chop(1);
    blockStep();
    // A line end still waiting goes first; without it, the new lines must not be written.
    if (finish() && append(registry_, registryName(), registry)) {
        lineOpen_ = tornEnd;
        return;
    }
    // Whole files no line claims: the program's reconciliation adopts them.
    lost_ += lines;
}

bool Staging::finish() {
    if (!lineOpen_) return true;
    lineOpen_ = false;
    return append(registry_, registryName(), "\n");
}

bool Staging::close() {
    abandon();
    flush(false);
    bool ok = finish();
    for (std::unique_ptr<Files::Appender>* file : {&names_, &meta_, &registry_})
        if (*file) ok = (*file)->close() && ok;
    return ok;
}
