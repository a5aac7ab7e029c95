/*
 * Translates the state of a restore run into a face, texts and a smoothed bar. The run's signals
 * are passed on in three groups: phase, progress and outcome. Phase changes also start or stop the
 * bar, and progress changes feed it. The values are read from the run at each call, so only the
 * bar has state of its own, and the run must outlive this object.
 */
#include "ui/restore/RestoreScreenState.h"

#include "archive/ArchiveModel.h"
#include "foundation/Texts.h"
#include "freespace/RestoreRun.h"

#include <algorithm>

RestoreScreenState::RestoreScreenState(QObject* parent)
    : RestoreScreenState(RestoreRun::shared(), parent) {}

RestoreScreenState::RestoreScreenState(RestoreRun& run, QObject* parent)
    : QObject(parent), run_(run) {
    RestoreRun* r = &run;
    connect(r, &RestoreRun::phaseChanged, this, &RestoreScreenState::phaseChanged);
    connect(r, &RestoreRun::phaseChanged, this, &RestoreScreenState::followPhase);
    connect(r, &RestoreRun::progressChanged, this, &RestoreScreenState::progressChanged);
    // The smoothed value ignores a fraction that is not above its last one, so the bar does not go
    // back within a pass.
    connect(r, &RestoreRun::progressChanged, this, [this] { smooth_.set(fraction()); });
    // Five signals share one outgoing signal; a change of any of them makes the views read all
    // outcome properties again.
    for (auto input :
         {&RestoreRun::stoppingChanged, &RestoreRun::resultTextChanged, &RestoreRun::stoppedChanged,
          &RestoreRun::hadProblemsChanged, &RestoreRun::leftCountChanged})
        connect(r, input, this, &RestoreScreenState::outcomeChanged);
    // The run may already be under way when the screen is made, and no phase signal would then
    // come to start the bar.
    followPhase();
}

RestoreScreenState::~RestoreScreenState() = default;

void RestoreScreenState::followPhase() {
    // The bar starts from nothing each time the working face appears, and rests with it gone.
    if (run_.phase() == RestoreRun::Phase::running) {
        // A repeated "running" must not throw a moving bar back to nothing.
        if (smooth_.running()) return;
        smooth_.reset();
        // Follows the reset, which clears the old target; otherwise a lower first fraction would
        // be ignored.
        smooth_.set(fraction());
        smooth_.start();
    } else {
        smooth_.stop();
    }
}

RestoreScreenState::Face RestoreScreenState::face() const {
    switch (run_.phase()) {
    case RestoreRun::Phase::idle:
        return Nothing;
    case RestoreRun::Phase::running:
        return Working;
    case RestoreRun::Phase::finished:
        return Result;
    }
    // Reached only by a value outside the three named phases.
    return Nothing;
}

bool RestoreScreenState::hasProgress() const {
    return run_.progress().has_value();
}

std::optional<double> RestoreScreenState::fraction() const {
    if (!run_.progress()) return std::nullopt;
    // 30 of 120 gives 0.25. The result is not clamped here: 3 of 0 gives 3.0, and the smoothed
    // value applies its own cap when drawing.
    return double(run_.progress()->done) / double(std::max(1, run_.progress()->total));
}

int RestoreScreenState::percent() const {
    if (!run_.progress()) return 0;
    const Cleanup::RestoreProgress& p = *run_.progress();
    // Widened before multiplying, since 30,000,000 * 100 would overflow a 32-bit int. The division
    // cuts, so 199 of 200 reads 99, and the clamp keeps odd counts within 0 to 100.
    return int(std::clamp<qint64>(qint64(p.done) * 100 / std::max(1, p.total), 0, 100));
}

QString RestoreScreenState::progressLabel() const {
    if (!run_.progress()) return {};
    const Cleanup::RestoreProgress& p = *run_.progress();
    return RestoreRun::phaseName(p) + QStringLiteral(" · ") +
           AT(QStringLiteral("rs.of"), {{QStringLiteral("d"), ArchiveModel::number(p.done)},
                                        {QStringLiteral("t"), ArchiveModel::number(p.total)}});
}

QString RestoreScreenState::counts() const {
    if (!run_.progress()) return {};
    const Cleanup::RestoreProgress& p = *run_.progress();
    QString text =
        AT(QStringLiteral("ar.restore.counts"),
           {{QStringLiteral("r"), ArchiveModel::number(qint64(p.imported) + p.movedBack)},
            {QStringLiteral("s"), ArchiveModel::number(p.skipped)}});
    if (p.problems >= 1)
        text += AT(QStringLiteral("ar.restore.counts.problems"),
                   {{QStringLiteral("p"), ArchiveModel::number(p.problems)}});
    return text;
}

bool RestoreScreenState::stopping() const {
    return run_.stopping();
}
QString RestoreScreenState::resultText() const {
    return run_.resultText();
}
bool RestoreScreenState::stopped() const {
    return run_.stopped();
}
bool RestoreScreenState::hadProblems() const {
    return run_.hadProblems();
}
int RestoreScreenState::leftCount() const {
    return run_.leftCount();
}

QString RestoreScreenState::leftText() const {
    return AT(QStringLiteral("rs.left"),
              {{QStringLiteral("n"), ArchiveModel::number(leftCount())}});
}

// This and the next two only forward to the run; what comes of them returns through its signals.
void RestoreScreenState::stop() {
    run_.stop();
}
void RestoreScreenState::continueRun() {
    run_.continueRun();
}
void RestoreScreenState::close() {
    run_.close();
}
