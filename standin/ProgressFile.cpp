#include "standin/ProgressFile.h"

#include "foundation/Files.h"
#include "foundation/Tables.h"

namespace {

// Well below the program's half-second poll, well above what the disk notices.
constexpr qint64 kSpacingMs = 200;

} // namespace

ProgressFile::ProgressFile(QString path) : path_(std::move(path)) {
    // An engine stopped mid-write leaves its temporary file; this engine holds run.lock, so no
    // other one is writing now.
    if (!path_.isEmpty()) Files::removeTemporaries(path_);
}

ProgressFile::ProgressFile(QString path, qint64 total) : ProgressFile(std::move(path)) {
    total_ = total;
    flush();
}

bool ProgressFile::report(qint64 done, qint64 total, const QString& label, bool now) {
    if (path_.isEmpty()) return true;
    if (!now && sinceWrite_.isValid() && sinceWrite_.elapsed() < kSpacingMs) return true;
    sinceWrite_.start();
    const QString record =
        QStringLiteral("P\t%1\t%2\t%3\n").arg(done).arg(total).arg(Tables::cleanField(label));
    return Files::writeAtomic(path_, record.toUtf8());
}

void ProgressFile::step(const QString& label) {
    ++done_;
    label_ = label;
    report(done_, total_, label_, done_ >= total_);
}

void ProgressFile::flush() {
    report(done_, total_, label_, true);
}
