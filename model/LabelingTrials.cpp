/*
 * Runs the engine for trial runs and folder previews, and puts its answers into the model. A trial
 * writes its rules to a file, waits until the mail client is running, starts the engine and reads
 * the reply text. A preview goes through a queue instead, and its rows come back in a file that is
 * removed after reading. The callbacks can outlive the flow, so each one holds a QPointer and
 * checks it before touching any state.
 */
#include "model/LabelingFlow.h"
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
    // One line per rule, each ended by a line feed; the file is replaced as a whole, so rules of
    // an earlier trial do not remain in it.
    QString text;
    for (const ConfigRow& row : rows)
        text += row.line() + u'\n';
    Paths::ensure();
    Files::writeAtomic(Paths::simulate(), text.toUtf8());
}

// Engine folder ids are decimal digits; anything else must never name a file to read and delete.
bool isFolderId(const QString& id) {
    // Compares with the characters 0 to 9 instead of asking QChar::isDigit, which also accepts
    // digits of other scripts. "482" passes; an empty id, "48a", "../4" and a run of 20 digits do
    // not.
    return !id.isEmpty() && id.size() <= 19 &&
           std::all_of(id.begin(), id.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

QString LabelingFlow::simLineText(const TrialAnswers::SimFolder& folder) const {
    // A folder that failed shows its problem alone, since its counts would say nothing useful.
    if (folder.error) return QStringLiteral("⚠︎ ") + folder.problem;
    QString text =
        model_.t(QStringLiteral("sim.line"), {{QStringLiteral("n"), model_.num(folder.add)},
                                              {QStringLiteral("h"), model_.num(folder.had)}});
    if (folder.problems >= 1) text += QStringLiteral(" · ⚠︎ ") + folder.problemsText;
    return text;
}

void LabelingFlow::startSimulation() {
    QList<ConfigRow> rows = plan().configRows(Config::read());
    // The trial covers the pending rows of the plan merged with the stored configuration. With
    // none left, or with a trial already under way, nothing is written and the screen stays as it
    // is.
    rows.removeIf([](const ConfigRow& r) { return !r.pending; });
    if (rows.isEmpty() || simulating()) return;
    model_.setErrorText(std::nullopt);
    model_.setMessage(std::nullopt);
    writeRules(rows);
    setSimulating(true);
    model_.setStep(Step::working);
    model_.setProgress(0.0);
    model_.setProgressLabel({});
    // Shared by all outcomes, so that the working step, the polling and the rules file do not
    // outlast the trial. It takes the flow as an argument because each callback has first checked
    // that it still exists.
    const auto finish = [](LabelingFlow* self) {
        self->setSimulating(false);
        self->model_.stopPolling();
        QFile::remove(Paths::simulate());
        self->model_.setStep(Step::ready);
    };
    OutlookWait::ensureRunning([self = QPointer<LabelingFlow>(this), finish](bool running) {
        if (!self) return;
        if (!running) {
            self->model_.setErrorText(self->model_.notRunning());
            finish(self);
            return;
        }
        self->model_.startPolling();
        self->engine().run(
            {QStringLiteral("simulate"), Paths::progress(), Paths::simulate()},
            [self, finish](const QString& answer) {
                if (!self) return;
                // Tested before engineError, so that a trial the user stopped ends without an
                // error and without a result.
                if (answer == QLatin1String("CANCELLED")) {
                } else if (const auto refusal = self->model_.engineError(answer)) {
                    self->model_.setErrorText(refusal);
                } else if (const TrialAnswers::Simulation sim =
                               TrialAnswers::readSimulation(answer);
                           const auto failure = self->silentFailure(answer, !sim.lines.isEmpty())) {
                    self->model_.setErrorText(failure);
                } else {
                    // sim was declared in the condition above and is still in scope in this
                    // branch. Reaching it means the answer was neither a refusal nor a silent
                    // failure.
                    SimResult result{QStringLiteral("plan"), sim.add, sim.had, sim.folders, {}};
                    for (const TrialAnswers::SimFolder& folder : sim.lines)
                        result.lines.append(SimLine(folder.label, self->simLineText(folder)));
                    self->setSimResult(result);
                }
                finish(self);
            });
    });
}

// Tries the enabled rules of the stored configuration, not the plan on screen. Unlike
// startSimulation it leaves the step and the progress alone, so the user stays on the current
// page. The result goes to the automation flow as a label preview, or into a message with the
// counts.
void LabelingFlow::startAutomationSimulation(bool preview) {
    QList<ConfigRow> rows = Config::read();
    rows.removeIf([](const ConfigRow& r) { return !r.enabled; });
    if (rows.isEmpty() || simulating() || engineBlocks()) return;
    // The rows are marked pending in this copy, which goes to the trial's file; the stored
    // configuration is not written here.
    for (ConfigRow& row : rows)
        row.pending = true;
    writeRules(rows);
    setSimulating(true);
    model_.setErrorText(std::nullopt);
    OutlookWait::ensureRunning([self = QPointer<LabelingFlow>(this), preview](bool running) {
        if (!self) return;
        if (!running) {
            self->setSimulating(false);
            self->model_.setErrorText(self->model_.notRunning());
            return;
        }
        self->engine().run(
            {QStringLiteral("simulate"), Paths::progress(), Paths::simulate()},
            [self, preview](const QString& answer) {
                if (!self) return;
                self->setSimulating(false);
                QFile::remove(Paths::simulate());
                // A stopped trial still shows its result: nothing found.
                const bool stopped = answer == QLatin1String("CANCELLED");
                const auto refusal = self->model_.engineError(answer);
                if (refusal && !stopped) {
                    self->model_.setErrorText(refusal);
                    return;
                }
                const TrialAnswers::Simulation sim = TrialAnswers::readSimulation(answer);
                // A stopped trial is passed as if it had a result line, so that its answer, which
                // has no "OK" line, is not reported as a silent failure.
                if (const auto failure =
                        self->silentFailure(answer, stopped || !sim.lines.isEmpty())) {
                    self->model_.setErrorText(failure);
                    return;
                }
                if (preview) {
                    self->model_.automation()->setLabelPreview(
                        SimResult{QStringLiteral("auto"), sim.add, sim.had, sim.folders, {}});
                } else {
                    self->model_.setMessage(
                        self->model_.t(QStringLiteral("sim.result"),
                                       {{QStringLiteral("n"), self->model_.num(sim.add)},
                                        {QStringLiteral("k"), self->model_.num(sim.folders)},
                                        {QStringLiteral("h"), self->model_.num(sim.had)}}));
                }
            });
    });
}

void LabelingFlow::loadPreview(const QString& id) {
    const LNode* node = plan().node(id);
    const qint64 own = node ? node->own : 0;
    // A folder that has its preview, or is waiting for it, is not queued twice. An own of 0 stores
    // an empty preview at once, without the engine; an unknown id or a negative own stores
    // nothing; an own of 5 goes on to the queue.
    if (previews().contains(id) || previewLoading().contains(id) || own < 1) {
        if (node && own == 0) {
            Previews all = previews();
            all.insert(id, {});
            setPreviews(all);
        }
        return;
    }
    TextSet failed = previewFailed();
    // The id becomes part of a file name in readNextPreview, so it is checked before it can enter
    // the queue.
    if (!isFolderId(id)) {
        failed.insert(id);
        setPreviewFailed(failed);
        return;
    }
    // An earlier failure does not block a new attempt: the mark is cleared here and set again if
    // this reading fails too.
    failed.remove(id);
    setPreviewFailed(failed);
    TextSet loading = previewLoading();
    loading.insert(id);
    setPreviewLoading(loading);
    // The engine runs one at a time: a second reading meanwhile would be refused as busy.
    previewQueue_.append(id);
    // With a reading under way the id just waits; that reading's end starts the next one.
    if (!previewReading_) readNextPreview();
}

void LabelingFlow::readNextPreview() {
    if (previewQueue_.isEmpty()) return;
    const QString id = previewQueue_.takeFirst();
    previewReading_ = true;
    const QString file =
        Paths::support() + QStringLiteral("preview-") + id + QStringLiteral(".tsv");
    // Ends this reading: the folder is no longer loading, and the next one in line starts.
    const auto finished = [id](LabelingFlow* self, std::optional<QList<PreviewRow>> rows) {
        TextSet loading = self->previewLoading();
        loading.remove(id);
        self->setPreviewLoading(loading);
        if (rows) {
            Previews all = self->previews();
            all.insert(id, *rows);
            self->setPreviews(all);
        } else {
            TextSet failed = self->previewFailed();
            failed.insert(id);
            self->setPreviewFailed(failed);
        }
        // Cleared before the next reading starts, because readNextPreview sets it again. In the
        // other order a running reading would count as idle, and loadPreview could start a second
        // one beside it. A failed reading passes here too, so one bad folder does not hold up the
        // queue.
        self->previewReading_ = false;
        self->readNextPreview();
    };
    OutlookWait::ensureRunning(
        [self = QPointer<LabelingFlow>(this), id, file, finished](bool running) {
            if (!self) return;
            if (!running) {
                finished(self, std::nullopt);
                return;
            }
            self->engine().run(
                {QStringLiteral("preview"), file, id, QStringLiteral("6")},
                [self, file, finished](const QString& answer) {
                    if (!self) return;
                    if (!answer.startsWith(QLatin1String("OK"))) {
                        QFile::remove(file);
                        finished(self, std::nullopt);
                        return;
                    }
                    const QString text = Tables::readUtf8(file).value_or(QString());
                    // The text is in memory by now, so the file can go before the rows are built.
                    QFile::remove(file);
                    QList<PreviewRow> rows;
                    for (const TrialAnswers::PreviewLine& line : TrialAnswers::readPreview(text))
                        rows.append(PreviewRow(line.subject.isEmpty()
                                                   ? self->model_.t(QStringLiteral("cl.nosubject"))
                                                   : line.subject,
                                               line.sender, Fmt::when(line.time)));
                    finished(self, rows);
                });
        });
}
