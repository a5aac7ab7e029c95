/*
 * Estimates the size of the chosen export and weighs it against free space, first where the
 * temporary copy goes, then at the destination. checkExportSpace writes the list and asks the
 * engine; estimateAnswered then moves on to the destination step, unless the run was cancelled or
 * the temporary copy alone is too big. There readDestSpace gathers facts about the chosen place in
 * the background, and spaceNote combines them with the estimate into the note that spaceBlocks
 * relies on. A missing estimate does not stop the user.
 */
#include "export/Exporter.h"
#include "foundation/ByteCount.h"
#include "foundation/ErrorLog.h"
#include "foundation/Paths.h"
#include "foundation/TableReading.h"
#include "model/ExportRunFlow.h"
#include "model/Model.h"
#include "platform/OffMain.h"

#include <QPointer>

#include <limits>

namespace {

// The estimate in an "estimate" answer: "OK", lo, est, count, "1" when lo is sure.
std::optional<ExportEstimate> parseEstimate(const QString& answer) {
    // Fields are parted by tabs: "OK", 1000, 1500, 12, "1" gives a lower bound of 1000 bytes, an
    // estimate of 1500, 12 messages, and a sure bound. Fields after the fifth are ignored.
    const QStringList f = answer.trimmed().split(u'\t');
    if (f.size() < 5 || f.at(0) != QLatin1String("OK")) return std::nullopt;
    const auto lo = Tables::readDigits(f.at(1));
    const auto est = Tables::readDigits(f.at(2));
    const auto count = Tables::readDigits(f.at(3));
    // The count is checked against the int range because it is narrowed on the next line.
    if (!lo || !est || !count || *count > std::numeric_limits<int>::max()) return std::nullopt;
    return ExportEstimate{*lo, *est, int(*count), f.at(4) == QLatin1String("1")};
}

// For factors that are not negative: 2 times 6,000,000,000,000,000,000 does not fit in 64 bits and
// gives the largest value instead of wrapping around.
qint64 saturatedTimes(qint64 a, qint64 b) {
    qint64 out = 0;
    return __builtin_mul_overflow(a, b, &out) ? std::numeric_limits<qint64>::max() : out;
}

} // namespace

// Records the code in the error log besides building the text, so it suits a single event.
// spaceNote only answers a question and uses withCode directly, which leaves no record here.
QString ExportRunFlow::failP(const QString& key, const QString& code, const TextArgs& args) {
    ErrorLog::note(code, {});
    return model_.withCode(model_.t(key, args), code);
}

void ExportRunFlow::checkExportSpace() {
    model_.setErrorText(std::nullopt);
    // Dropped first, so that an estimate of an earlier choice does not stand when this one is
    // skipped, cancelled or fails.
    setExportEstimate(std::nullopt);
    const bool anySelected = std::any_of(exportItems().begin(), exportItems().end(),
                                         [](const ExportItem& i) { return i.selected; });
    // Only a choice of items is estimated; with categories, or nothing selected, the destination
    // step opens without an estimate.
    if (exportMode() == 1 || !anySelected) {
        goExportWhere();
        return;
    }
    writeExportList(); // a failed write leaves the engine to answer without an estimate
    setEstimating(true);
    model_.setStep(Step::working); // leaves the choice, so a running year count stops first
    model_.setProgress(0.0);
    model_.setProgressLabel({});
    model_.startPolling();
    engine().run({QStringLiteral("estimate"), Paths::progress(), exportRangeText(), Paths::spec()},
                 [self = QPointer<ExportRunFlow>(this)](const QString& answer) {
                     if (self) self->estimateAnswered(answer);
                 });
}

void ExportRunFlow::estimateAnswered(const QString& answer) {
    model_.stopPolling();
    setEstimating(false);
    if (answer == QLatin1String("CANCELLED")) {
        model_.setStep(Step::exportPick);
        return;
    }
    const auto estimate = parseEstimate(answer);
    setExportEstimate(estimate);
    const auto free = Exporter::availableBytes(Paths::staging());
    // Without an estimate or a reading of free space nothing can be compared, so the user goes on.
    if (!estimate || !free) {
        goExportWhere();
        return;
    }
    // Only the temporary copy is counted here; the destination step weighs the rest.
    if (Exporter::spaceCheck(*free, Exporter::reserveBytes, estimate->lo, estimate->est, 1,
                             estimate->sure) == Exporter::Space::tooBig) {
        model_.setErrorText(failP(QStringLiteral("exp.est.tooBigLocal"), QStringLiteral("DV-307"),
                                  {{QStringLiteral("n"), fileSizeText(estimate->est)},
                                   {QStringLiteral("f"), fileSizeText(*free)},
                                   {QStringLiteral("r"), fileSizeText(Exporter::reserveBytes)}}));
        model_.setStep(Step::exportPick);
        return;
    }
    goExportWhere();
}

void ExportRunFlow::readDestSpace() {
    // Counted even when nothing is chosen, so that a read still under way cannot bring back facts
    // about a place no longer selected.
    const int read = ++spaceRead_;
    const auto dest = selectedDest();
    if (!dest) {
        setDestSpace(std::nullopt);
        return;
    }
    platform::offMain(
        this,
        [path = dest->path] {
            DestSpace facts{path, Exporter::sameVolume(Paths::staging(), path), std::nullopt};
            // Left empty on a shared volume, where the check of the staging volume already covers
            // the space.
            if (!facts.sameVolume) facts.destFree = Exporter::availableBytes(path);
            return facts;
        },
        [this, read](DestSpace facts) {
            // Only the latest read counts: the choice may have moved on meanwhile.
            if (read == spaceRead_) setDestSpace(facts);
        });
}

bool ExportRunFlow::destSpaceKnown() const {
    const auto dest = selectedDest();
    // Facts are tied to their path: those read for the place chosen before do not count for the
    // new one.
    return dest && destSpace() && destSpace()->path == dest->path;
}

// The order of the checks decides which note is shown: too big for the staging volume, then tight
// or too big at the destination, then tight on the staging volume, then plain information.
std::optional<SpaceNote> ExportRunFlow::spaceNote() const {
    const auto dest = selectedDest();
    if (!dest) return std::nullopt;
    const auto& e = exportEstimate();
    if (!e) return SpaceNote{model_.t(QStringLiteral("exp.est.unknown")), SpaceLevel::info};
    if (!destSpaceKnown()) return std::nullopt;

    const QString staging = Paths::staging();
    const bool sameVolume = destSpace()->sameVolume;
    // How many copies the staging volume must hold at once, depending on the zip and on whether
    // the destination shares that volume. With 2 copies and an estimate of 3 GB, the need shown is
    // 6 GB.
    const int copies = Exporter::localFactor(useZip(), sameVolume);
    const auto readFree = Exporter::availableBytes(staging);
    // Unknown free space passes every check.
    const qint64 free = readFree.value_or(std::numeric_limits<qint64>::max());
    const QString freeText = readFree ? fileSizeText(free) : QStringLiteral("—");
    const QString needText = fileSizeText(saturatedTimes(copies, e->est));
    const auto local =
        Exporter::spaceCheck(free, Exporter::reserveBytes, e->lo, e->est, copies, e->sure);
    if (local == Exporter::Space::tooBig)
        return SpaceNote{
            model_.withCode(model_.t(QStringLiteral("exp.est.tooBigLocal"),
                                     {{QStringLiteral("n"), needText},
                                      {QStringLiteral("f"), freeText},
                                      {QStringLiteral("r"), fileSizeText(Exporter::reserveBytes)}}),
                            QStringLiteral("DV-307")),
            SpaceLevel::block};

    QString suffix;
    const auto destFree = destSpace()->destFree;
    // Empty when the volume is shared or its free space could not be read; the destination then
    // adds neither a warning nor a suffix.
    if (destFree) {
        const TextArgs destArgs{{QStringLiteral("n"), fileSizeText(e->est)},
                                {QStringLiteral("f"), fileSizeText(*destFree)},
                                {QStringLiteral("r"), fileSizeText(Exporter::destReserveBytes)}};
        switch (Exporter::spaceCheck(*destFree, Exporter::destReserveBytes, e->lo, e->est, 1,
                                     e->sure)) {
        case Exporter::Space::tight:
            return SpaceNote{model_.t(QStringLiteral("exp.est.tight"), destArgs), SpaceLevel::warn};
        case Exporter::Space::tooBig:
            return SpaceNote{
                model_.withCode(model_.t(QStringLiteral("exp.est.tooBigDest"), destArgs),
                                QStringLiteral("DV-308")),
                SpaceLevel::block};
        case Exporter::Space::fine:
            suffix = u' ' + model_.t(QStringLiteral("exp.est.destFree"),
                                     {{QStringLiteral("fd"), fileSizeText(*destFree)}});
            break;
        }
    }
    if (local == Exporter::Space::tight)
        return SpaceNote{
            model_.t(QStringLiteral("exp.est.tight"),
                     {{QStringLiteral("n"), needText}, {QStringLiteral("f"), freeText}}),
            SpaceLevel::warn};
    if (copies == 1)
        return SpaceNote{
            model_.t(QStringLiteral("exp.est.info"),
                     {{QStringLiteral("n"), needText}, {QStringLiteral("f"), freeText}}) +
                suffix,
            SpaceLevel::info};
    // With more than one copy, the need and the size of the export itself differ, so the text
    // gives both.
    return SpaceNote{model_.t(QStringLiteral("exp.est.info.multi"),
                              {{QStringLiteral("n"), needText},
                               {QStringLiteral("f"), freeText},
                               {QStringLiteral("d"), fileSizeText(e->est)}}) +
                         suffix,
                     SpaceLevel::info};
}

bool ExportRunFlow::spaceBlocks() const {
    // While the facts are still being read spaceNote returns nothing, which would pass as no
    // objection, so the wait itself blocks. With no destination or no estimate there is nothing to
    // wait for.
    if (selectedDest() && exportEstimate() && !destSpaceKnown()) return true;
    const auto note = spaceNote();
    return note && note->level == SpaceLevel::block;
}
