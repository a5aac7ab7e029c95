/*
 * Runs rule simulations and folder previews through the engine and turns its answers into model
 * state. Both simulation starters write their rules to the same file and share the simulating
 * flag, so a running one keeps the other from starting. Each request first waits for the mail
 * client, then runs the engine, and the answer's handler removes the file that was exchanged. A
 * preview uses a file named after its folder and keeps its state in three collections: finished
 * rows, loading ids and failed ids. The callbacks hold a QPointer because the model may be gone by
 * the time an answer comes.
 */
#include "model/Model.h"
#include "model/OutlookWait.h"

#include "foundation/Files.h"
#include "foundation/Paths.h"
#include "foundation/TableReading.h"
#include "model/Fmt.h"
#include "model/TrialAnswers.h"

#include <QFile>
#include <QPointer>

namespace {

// simulate.tsv in config.tsv's format. A failed write is left to the engine's answer.
void writeRules(const QList<ConfigRow>& rows) {
    QString text;
    for (const ConfigRow& row : rows)
        text += row.line() + u'\n';
    Paths::ensure();
    Files::writeAtomic(Paths::simulate(), text.toUtf8());
}

// Engine folder ids are decimal digits; anything else must never name a file to read and delete.
bool isFolderId(const QString& id) {
    // The empty id is refused by itself, since all_of is true for an empty range. "123" passes;
    // "../x", "-5" and a text of twenty digits do not.
    return !id.isEmpty() && id.size() <= 19 &&
           std::all_of(id.begin(), id.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

QString Model::simLineText(const TrialAnswers::SimFolder& folder) const {
    // A folder with an error shows its problem alone, without counts.
    if (folder.error) return QStringLiteral("⚠︎ ") + folder.problem;
    QString text = t(QStringLiteral("sim.line"), {{QStringLiteral("n"), num(folder.add)},
                                                  {QStringLiteral("h"), num(folder.had)}});
    if (folder.problems >= 1) text += QStringLiteral(" · ⚠︎ ") + folder.problemsText;
    return text;
}

void Model::startSimulation() {
    QList<ConfigRow> rows = plan().configRows(Config::read());
    rows.removeIf([](const ConfigRow& r) { return !r.pending; });
    // This return comes before anything is written, so a second start cannot replace the rules
    // file of a running simulation.
    if (rows.isEmpty() || simulating()) return;
    setErrorText(std::nullopt);
    setMessage(std::nullopt);
    writeRules(rows);
    setSimulating(true);
    setStep(Step::working);
    setProgress(0.0);
    setProgressLabel({});
    // Ends the run on each path where the model still exists. Without it the simulating flag would
    // stay set and block later starts. The model is a parameter, so the lambda captures nothing
    // and can be copied into both callbacks.
    const auto finish = [](Model* self) {
        self->setSimulating(false);
        self->stopPolling();
        QFile::remove(Paths::simulate());
        self->setStep(Step::ready);
    };
    // The callback runs at once when the client is already up, so the flag, the step and the rules
    // file have to be in place before this call.
    OutlookWait::ensureRunning([self = QPointer<Model>(this), finish](bool running) {
        if (!self) return;
        if (!running) {
            self->setErrorText(self->notRunning());
            finish(self);
            return;
        }
        self->startPolling();
        self->engine_.run(
            {QStringLiteral("simulate"), Paths::progress(), Paths::simulate()},
            [self, finish](const QString& answer) {
                if (!self) return;
                // A cancelled run shows neither error nor result, but still reaches finish below.
                if (answer == QLatin1String("CANCELLED")) {
                } else if (const auto refusal = self->engineError(answer)) {
                    self->setErrorText(refusal);
                } else if (const TrialAnswers::Simulation sim =
                               TrialAnswers::readSimulation(answer);
                           const auto failure = self->silentFailure(answer, !sim.lines.isEmpty())) {
                    self->setErrorText(failure);
                } else {
                    // `sim` was declared in the condition above and is still in scope here, so the
                    // answer is parsed once.
                    SimResult result{QStringLiteral("plan"), sim.add, sim.had, sim.folders, {}};
                    for (const TrialAnswers::SimFolder& folder : sim.lines)
                        result.lines.append(SimLine(folder.label, self->simLineText(folder)));
                    self->setSimResult(result);
                }
                finish(self);
            });
    });
}

// Simulates the enabled rows of the stored configuration, where startSimulation takes the pending
// rows of the plan. It changes neither the step nor the polling. `preview` decides whether the
// totals go to the automation object or into a message.
void Model::startAutomationSimulation(bool preview) {
    QList<ConfigRow> rows = Config::read();
    rows.removeIf([](const ConfigRow& r) { return !r.enabled; });
    if (rows.isEmpty() || simulating()) return;
    // Marks the rows in this local list only; the configuration itself is not written here.
    for (ConfigRow& row : rows)
        row.pending = true;
    writeRules(rows);
    setSimulating(true);
    setErrorText(std::nullopt);
    OutlookWait::ensureRunning([self = QPointer<Model>(this), preview](bool running) {
        if (!self) return;
        if (!running) {
            self->setSimulating(false);
            self->setErrorText(self->notRunning());
            return;
        }
        self->engine_.run(
            {QStringLiteral("simulate"), Paths::progress(), Paths::simulate()},
            [self, preview](const QString& answer) {
                if (!self) return;
                // Flag and file are cleared before the answer is examined, so each early return
                // below leaves the simulation ended.
                self->setSimulating(false);
                QFile::remove(Paths::simulate());
                // A stopped trial has nothing to tell.
                if (answer == QLatin1String("CANCELLED")) return;
                if (const auto refusal = self->engineError(answer)) {
                    self->setErrorText(refusal);
                    return;
                }
                const TrialAnswers::Simulation sim = TrialAnswers::readSimulation(answer);
                if (const auto failure = self->silentFailure(answer, !sim.lines.isEmpty())) {
                    self->setErrorText(failure);
                    return;
                }
                if (preview) {
                    self->automation()->setLabelPreview(
                        SimResult{QStringLiteral("auto"), sim.add, sim.had, sim.folders, {}});
                } else {
                    self->setMessage(self->t(QStringLiteral("sim.result"),
                                             {{QStringLiteral("n"), self->num(sim.add)},
                                              {QStringLiteral("k"), self->num(sim.folders)},
                                              {QStringLiteral("h"), self->num(sim.had)}}));
                }
            });
    });
}

void Model::loadPreview(const QString& id) {
    const LNode* node = plan().node(id);
    // An unknown id counts as 0 and so returns below without storing anything, while a known
    // folder with 0 messages gets an empty list and then counts as loaded.
    const qint64 own = node ? node->own : 0;
    if (previews().contains(id) || previewLoading().contains(id) || own < 1) {
        if (node && own == 0) {
            Previews all = previews();
            all.insert(id, {});
            setPreviews(all);
        }
        return;
    }
    TextSet failed = previewFailed();
    if (!isFolderId(id)) {
        failed.insert(id);
        setPreviewFailed(failed);
        return;
    }
    // A new attempt withdraws the earlier failure mark; it comes back if this attempt fails too.
    failed.remove(id);
    setPreviewFailed(failed);
    TextSet loading = previewLoading();
    loading.insert(id);
    setPreviewLoading(loading);
    // Id 42 gives "preview-42.tsv", so previews of different folders can be under way without
    // sharing a file.
    const QString file =
        Paths::support() + QStringLiteral("preview-") + id + QStringLiteral(".tsv");
    // Reads the set when it is called instead of capturing a copy, because other previews may have
    // changed it in the meantime. `loaded` does the same.
    const auto failedNow = [id](Model* self) {
        TextSet failed = self->previewFailed();
        failed.insert(id);
        self->setPreviewFailed(failed);
    };
    const auto loaded = [id](Model* self) {
        TextSet loading = self->previewLoading();
        loading.remove(id);
        self->setPreviewLoading(loading);
    };
    OutlookWait::ensureRunning(
        [self = QPointer<Model>(this), id, file, failedNow, loaded](bool running) {
            if (!self) return;
            if (!running) {
                loaded(self);
                failedNow(self);
                return;
            }
            self->engine_.run(
                {QStringLiteral("preview"), file, id, QStringLiteral("6")},
                [self, id, file, failedNow, loaded](const QString& answer) {
                    if (!self) return;
                    loaded(self);
                    // Any answer that does not start with OK, a cancelled one included, marks the
                    // preview as failed.
                    if (!answer.startsWith(QLatin1String("OK"))) {
                        QFile::remove(file);
                        failedNow(self);
                        return;
                    }
                    const QString text = Tables::readUtf8(file).value_or(QString());
                    QFile::remove(file);
                    QList<PreviewRow> rows;
                    for (const TrialAnswers::PreviewLine& line : TrialAnswers::readPreview(text))
                        rows.append(PreviewRow(line.subject.isEmpty()
                                                   ? self->t(QStringLiteral("cl.nosubject"))
                                                   : line.subject,
                                               line.sender, Fmt::when(line.time)));
                    // Fetched only now, so that previews stored while this one was running are
                    // kept.
                    Previews all = self->previews();
                    all.insert(id, rows);
                    self->setPreviews(all);
                });
        });
}
