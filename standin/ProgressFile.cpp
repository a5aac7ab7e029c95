#include "standin/ProgressFile.h"

#include "foundation/Files.h"
#include "foundation/Tables.h"

namespace {
constexpr qint64 spacingMs = 200;
}

ProgressFile::ProgressFile(QString path, qint64 total) : path_(std::move(path)), total_(total) {
    flush();
}

void ProgressFile::step(const QString& label) {
    ++done_;
    label_ = label;
    if (done_ >= total_ || sinceWrite_.elapsed() >= spacingMs) flush();
}

void ProgressFile::flush() {
    if (path_.isEmpty()) return;
    const QString record =
        QStringLiteral("P\t%1\t%2\t%3\n").arg(done_).arg(total_).arg(Tables::cleanField(label_));
    Files::writeAtomic(path_, record.toUtf8());
    sinceWrite_.start();
}
