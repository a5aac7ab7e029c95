/*
 * Renames, merges and removes labels in Outlook and in config.tsv. Merge and removal share one
 * path: startLabelRun() writes the spec file and runs the engine, then readOutcome() reads the
 * result file and changes the rows only after a complete outcome. A rename uses an engine command
 * of its own and turns into a merge question when the name is taken. labelBusy() keeps these jobs
 * from overlapping.
 */
#include "model/Model.h"

#include "engine/EngineGateway.h"
#include "foundation/Files.h"
#include "foundation/Log.h"
#include "foundation/Paths.h"
#include "model/LabelOutcome.h"
#include "model/ManagedLabels.h"

#include <QFile>
#include <QPointer>

#include <algorithm>

namespace {

using Rows = QList<ConfigRow>;

// The accounts of the monitored rows, each once, in their order.
QStringList monitoredAccounts(const Rows& monitored) {
    QStringList out;
    for (const ConfigRow& row : monitored)
        if (!out.contains(row.acc)) out.append(row.acc);
    return out;
}

// remove-label.tsv: folder id, account and folder path of each row. A failed write is left to
// the engine's answer.
void writeSpec(const Rows& rows) {
    QString text;
    // The columns are separated by tabs and the rows by line ends, so each field goes through
    // oneLine(). The row's `label` is the folder path here; the label given to messages is in
    // `value`.
    for (const ConfigRow& row : rows)
        text += EngineGateway::oneLine(row.fid) + u'\t' + EngineGateway::oneLine(row.acc) + u'\t' +
                EngineGateway::oneLine(row.label) + u'\n';
    Paths::ensure();
    Files::writeAtomic(Paths::removeSpec(), text.toUtf8());
}

void removeRunFiles() {
    QFile::remove(Paths::removeSpec());
    QFile::remove(Paths::removeOut());
}

// Gives every row that carries `from` the label `to`, or drops it when `to` is none. config.tsv
// is written only when a row changed, so a table that could not be read is never replaced by
// an empty one. False when the write failed.
bool relabelRows(const QString& from, const std::optional<QString>& to) {
    Rows rows = Config::read();
    bool touched = false;
    // Goes backwards so that removeAt() does not shift rows still to be visited. Going forwards,
    // dropping row 2 would move row 3 into its place and the loop would step over it.
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        // The label must match exactly, case included, and rows that ManagedLabels does not count
        // stay untouched.
        if (!ManagedLabels::counts(rows[i]) || rows[i].value != from) continue;
        touched = true;
        if (to)
            rows[i].value = *to;
        else
            rows.removeAt(i);
    }
    // No matching row counts as success, without a write.
    if (!touched || Config::write(rows)) return true;
    Log::i(QStringLiteral("config.tsv nu a putut fi scris; eticheta «%1» a rămas neschimbată")
               .arg(from));
    return false;
}

// A merge or a removal of `label`: the engine changes the messages of `rows`, then their rows
// take the label `into`, or are dropped when it is none.
struct LabelRun {
    QList<ConfigRow> rows;
    QString label;
    std::optional<QString> into;
    QString busyText;
    QStringList arguments;
    QString partialKey;                            // the text of an incomplete outcome
    std::function<void(qint64 changed)> succeeded; // the history event and the success line
};

// Decides how a merge or removal ended. The checks run from the engine's refusal to the result
// file to the table, and the first failure sets the error text and stops, so later stages stay
// untouched.
void readOutcome(Model* model, const LabelRun& run, const QString& answer) {
    // Tested before engineError(), which does not know this reason and would give the general
    // error text. It applies to a merge alone, as a removal has no target.
    if (run.into && answer.startsWith(QLatin1String("ERR\tfamily"))) {
        model->setErrorText(model->t(QStringLiteral("lbl.err.exists")));
        return;
    }
    if (const auto refusal = model->engineError(answer)) {
        model->setErrorText(refusal);
        return;
    }
    // The result file decides, not the answer: with 3 failed messages the text names 3 and the
    // rows keep the label, so the run can be started again.
    const LabelOutcome outcome = LabelOutcome::read(Paths::removeOut());
    if (!outcome.complete()) {
        model->setErrorText(
            model->t(run.partialKey, {{QStringLiteral("e"), QString::number(outcome.failed)}}));
        return;
    }
    if (!relabelRows(run.label, run.into)) {
        model->setErrorText(model->t(QStringLiteral("lbl.err.notSaved")));
        return;
    }
    // Called after the table is saved, because it writes the history event and the success line.
    run.succeeded(outcome.changed);
}

void startLabelRun(Model* model, const LabelRun& run) {
    writeSpec(run.rows);
    // A result left by an earlier run is removed first, so that readOutcome() cannot take it for
    // the result of this one.
    QFile::remove(Paths::removeOut());
    // Set before Outlook is waited for, so a second rename, merge or removal is refused during the
    // wait too.
    model->setLabelBusy(run.busyText);
    model->setErrorText(std::nullopt);
    model->setMessage(std::nullopt);
    model->setStep(Step::working);
    model->setProgress(std::nullopt);
    model->setProgressLabel({});
    // Every way out ends here: files gone, idle again, back home.
    const auto finish = [](Model* self) {
        removeRunFiles();
        self->setLabelBusy(std::nullopt);
        self->health()->refreshStatus();
        self->setStep(Step::home);
    };
    // `run` is captured by copy, since the caller's object is a temporary that is gone by the time
    // a later answer arrives.
    model->ensureOutlook([self = QPointer<Model>(model), run, finish](bool running) {
        if (!self) return;
        if (!running) {
            self->setErrorText(self->notRunning());
            finish(self);
            return;
        }
        self->engine_.run(run.arguments, [self, run, finish](const QString& answer) {
            if (!self) return;
            // Must come before finish(), which deletes the result file that is read here.
            readOutcome(self, run, answer);
            finish(self);
        });
    });
}

} // namespace

QList<ManagedLabel> Model::managedLabels() const {
    return ManagedLabels::all(Config::read());
}

QList<ManagedLabelGroup> Model::managedLabelGroups() const {
    return ManagedLabels::byAccount(Config::read(), monitoredAccounts(monitoredRows()));
}

QString Model::labelAccounts(const QString& label) const {
    QStringList shown;
    for (const QString& acc : ManagedLabels::accountsOf(Config::read(), label))
        shown.append(accLabel(acc));
    return shown.join(QStringLiteral(", "));
}

// The returned text is just for an empty name, to be shown at the input. Later outcomes arrive
// through the error text, the message or the merge question. Unlike a merge or removal, a rename
// leaves the current step alone.
Model::OptionalText Model::renameLabel(const QString& old, const QString& to) {
    const QString name = LabelPlan::cleanLabel(to);
    if (name.isEmpty()) return t(QStringLiteral("lbl.err.empty"));
    if (name == old) return std::nullopt;
    // Looks for another label with the same name in any case. Renaming work to Work is not stopped
    // by the label itself, but renaming it to home while Home exists asks for a merge, in the
    // spelling of the existing label.
    for (const ManagedLabel& label : managedLabels()) {
        if (label.name.compare(name, Qt::CaseInsensitive) != 0 ||
            label.name.compare(old, Qt::CaseInsensitive) == 0)
            continue;
        if (!labelBusy()) setMergeAsk(MergeAsk{old, label.name});
        return std::nullopt;
    }
    if (labelBusy()) return std::nullopt;
    setLabelBusy(t(QStringLiteral("lbl.renaming"), {{QStringLiteral("l"), old}}));
    setErrorText(std::nullopt);
    setMessage(std::nullopt);
    ensureOutlook([self = QPointer<Model>(this), old, name](bool running) {
        if (!self) return;
        if (!running) {
            self->setLabelBusy(std::nullopt);
            self->setErrorText(self->notRunning());
            return;
        }
        self->engine_.run({QStringLiteral("rename-label"), old, name},
                          [self, old, name](const QString& answer) {
                              if (!self) return;
                              // Cleared before the answer is read, because mergeLabel() refuses to
                              // start while the model is busy and the merge question may follow.
                              self->setLabelBusy(std::nullopt);
                              const QString first = answer.section(u'\n', 0, 0);
                              // The engine found the new name although the table has no such
                              // label, so the merge question is asked here as well. This and the
                              // next answer are tested before engineError(), which would report
                              // them as failures.
                              if (first.startsWith(QLatin1String("ERR\texists"))) {
                                  self->setMergeAsk(MergeAsk{old, name});
                                  return;
                              }
                              // The engine has no such label to rename, so changing the table is
                              // all that is left to do.
                              if (first.startsWith(QLatin1String("ERR\tnolabel"))) {
                                  self->renameInConfig(old, name);
                                  return;
                              }
                              if (const auto refusal = self->engineError(answer)) {
                                  self->setErrorText(refusal);
                                  return;
                              }
                              if (answer.startsWith(QLatin1String("OK"))) {
                                  self->renameInConfig(old, name);
                                  return;
                              }
                              self->setErrorText(self->unexpected(answer));
                          });
    });
    return std::nullopt;
}

// Changes the table after the engine is done with the label, and writes the history event only if
// the table was saved.
void Model::renameInConfig(const QString& old, const QString& name) {
    // Read before the rows change, since afterwards they no longer carry the old label.
    const QString accounts = labelAccounts(old);
    if (relabelRows(old, name)) {
        History::append(QStringLiteral("labelRename"), old, name, {}, accounts);
        setMessage(t(QStringLiteral("lbl.renamed"),
                     {{QStringLiteral("a"), old}, {QStringLiteral("b"), name}}));
    } else {
        setErrorText(t(QStringLiteral("lbl.err.notSaved")));
    }
    health()->refreshStatus();
}

// Moves the messages and rows of one label to another. Without rows for `from`, during another job
// or with equal names it does nothing and gives no message.
void Model::mergeLabel(const QString& from, const QString& into) {
    const Rows rows = ManagedLabels::rowsOf(Config::read(), from);
    if (rows.isEmpty() || labelBusy() || from == into) return;
    const QString accounts = labelAccounts(from);
    // The pointer is used unchecked because this runs inside readOutcome(), whose caller has just
    // checked the model.
    const auto succeeded = [self = QPointer<Model>(this), from, into, accounts](qint64 changed) {
        History::append(QStringLiteral("labelMerge"), from, into, {}, accounts);
        self->setMessage(
            self->t(QStringLiteral("lbl.merged"), {{QStringLiteral("a"), from},
                                                   {QStringLiteral("b"), into},
                                                   {QStringLiteral("n"), self->num(changed)}}));
    };
    startLabelRun(this, {rows,
                         from,
                         into,
                         t(QStringLiteral("lbl.merging"),
                           {{QStringLiteral("a"), from}, {QStringLiteral("b"), into}}),
                         {QStringLiteral("merge-label"), Paths::progress(), Paths::removeSpec(),
                          from, into, Paths::removeOut()},
                         QStringLiteral("lbl.merge.partial"),
                         succeeded});
}

void Model::removeLabel(const QString& label) {
    const Rows rows = ManagedLabels::rowsOf(Config::read(), label);
    if (rows.isEmpty() || labelBusy()) return;
    const QString accounts = labelAccounts(label);
    // The event keeps the number of changed messages, where a merge keeps the name of the target
    // label.
    const auto succeeded = [self = QPointer<Model>(this), label, accounts](qint64 changed) {
        History::append(QStringLiteral("labelRemove"), label, QString::number(changed), {},
                        accounts);
        self->setMessage(
            self->t(QStringLiteral("lbl.removed"),
                    {{QStringLiteral("l"), label}, {QStringLiteral("n"), self->num(changed)}}));
    };
    // With none as `into`, relabelRows() drops the label's rows from the table instead of renaming
    // them.
    startLabelRun(this, {rows,
                         label,
                         std::nullopt,
                         t(QStringLiteral("lbl.removing"), {{QStringLiteral("l"), label}}),
                         {QStringLiteral("remove-label"), Paths::progress(), Paths::removeSpec(),
                          label, Paths::removeOut()},
                         QStringLiteral("lbl.remove.partial"),
                         succeeded});
}
