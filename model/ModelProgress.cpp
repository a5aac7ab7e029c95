#include "model/Model.h"

#include "foundation/Paths.h"
#include "foundation/TableReading.h"

#include <QFile>

#include <cmath>

namespace {
constexpr int pollMs = 500;
}

void Model::startPolling() {
    stopPolling();
    // A progress file left by an earlier run must never show through.
    QFile::remove(Paths::progress());
    poll_ = timers().every(pollMs, this, [this] { pollProgress(); });
}

void Model::stopPolling() {
    if (poll_) poll_->stop();
    poll_.reset();
}

void Model::pollProgress() {
    if (exportRun()->yearsReading()) exportRun()->mergeYearsOutput();
    // Before the file is read, so a tick whose progress cannot be read still guards the disk.
    exportRun()->guardDisk();
    const auto text = Tables::readUtf8(Paths::progress(), Tables::kMaxNoteBytes);
    if (!text) return;
    const QStringList fields = text->trimmed().split(u'\t');
    if (fields.size() < 3 || fields.at(0) != QLatin1String("P")) return;
    bool doneOk = false;
    bool totalOk = false;
    const double done = fields.at(1).toDouble(&doneOk);
    const double total = fields.at(2).toDouble(&totalOk);
    // A half-written or damaged line changes nothing.
    if (!doneOk || !totalOk || !std::isfinite(done) || !std::isfinite(total)) return;
    setProgress(total > 0 ? std::clamp(done / total, 0.0, 1.0) : 0.0);
    setProgressLabel(fields.value(3));
}
