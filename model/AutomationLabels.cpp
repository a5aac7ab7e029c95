/*
 * Renames, merges and removes labels, keeping the messages behind the engine and the rows of
 * config.tsv in step. The engine is always asked first, and the table is rewritten only after its
 * answer allows that, so a refused run leaves the rows as they were. Merging and removing share
 * one path: a run is described, its rows go to a spec file, the engine works, and the answer plus
 * an outcome file decide what happens to the table. Renaming has a shorter path without these
 * files and can turn into a question about merging. The busy text marks a run in progress and
 * keeps a second one from starting.
 */
#include "model/AutomationFlow.h"
#include "model/Model.h"
#include "model/OutlookWait.h"

#include "foundation/Files.h"
#include "foundation/Log.h"
#include "foundation/Paths.h"
#include "freespace/EngineGateway.h"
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
    // Tabs part the columns and newlines part the rows, so each field goes through oneLine first:
    // a raw tab in a folder path would shift the columns after it.
    QString text;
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
    // Walks backwards because removeAt moves the later rows down: dropping row 3 of 5 leaves rows
    // 0 to 2, the ones still to visit, at their indexes.
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        // The match is exact, including letter case, and rows that ManagedLabels does not count
        // stay as they are even when they hold the same value.
        if (!ManagedLabels::counts(rows[i]) || rows[i].value != from) continue;
        touched = true;
        if (to)
            rows[i].value = *to;
        else
            rows.removeAt(i);
    }
    // With no matching row there is nothing to save, and that counts as success; callers then go
    // on to record the event and show their message.
    if (!touched || Config::write(rows)) return true;
    Log::i(QStringLiteral("config.tsv nu a putut fi scris; eticheta «%1» a rămas neschimbată")
               .arg(from));
    return false;
}

} // namespace

// A merge or a removal of `label`: the engine changes the messages of `rows`, then their rows
// take the label `into`, or are dropped when it is none.
struct AutomationFlow::LabelRun {
    // A snapshot taken before the run, used only to write the spec. The table itself is read again
    // in relabelRows, so edits saved while the engine worked are kept.
    QList<ConfigRow> rows;
    QString label;
    // None means removal. It also decides in readOutcome whether the "family" refusal gets its own
    // text.
    std::optional<QString> into;
    QString busyText;
    QStringList arguments;
    QString partialKey;                            // the text of an incomplete outcome
    std::function<void(qint64 changed)> succeeded; // the history event and the success line
};

// Goes through the checks in order: the engine's answer, the outcome file, then the table. The
// first one that fails sets the error text and returns, so `succeeded` runs only once the rows are
// saved.
void AutomationFlow::readOutcome(const LabelRun& run, const QString& answer) {
    if (run.into && answer.startsWith(QLatin1String("ERR\tfamily"))) {
        model_.setErrorText(model_.t(QStringLiteral("lbl.err.exists")));
        return;
    }
    // An accepted answer is not enough by itself; the outcome file read next tells whether each
    // message could be handled.
    if (const auto refusal = model_.engineError(answer)) {
        model_.setErrorText(refusal);
        return;
    }
    const LabelOutcome outcome = LabelOutcome::read(Paths::removeOut());
    // After an incomplete run the rows keep the old label, so it stays in the table and the same
    // action can be started again.
    if (!outcome.complete()) {
        model_.setErrorText(
            model_.t(run.partialKey, {{QStringLiteral("e"), QString::number(outcome.failed)}}));
        return;
    }
    // The messages are already changed at this point. A failed write means that only the table
    // still shows the old label, which is why it has an error text of its own.
    if (!relabelRows(run.label, run.into)) {
        model_.setErrorText(model_.t(QStringLiteral("lbl.err.notSaved")));
        return;
    }
    run.succeeded(outcome.changed);
}

// Expects the caller to have checked labelBusy(), since it sets the busy text without looking. The
// run is captured by value because both callbacks fire after this call may have returned.
void AutomationFlow::startLabelRun(const LabelRun& run) {
    writeSpec(run.rows);
    // An outcome left from an earlier run would otherwise be read as the result of this one if the
    // engine wrote none.
    QFile::remove(Paths::removeOut());
    setLabelBusy(run.busyText);
    model_.setErrorText(std::nullopt);
    model_.setMessage(std::nullopt);
    model_.setStep(Step::working);
    model_.setProgress(std::nullopt);
    model_.setProgressLabel({});
    // Every way out ends here: files gone, idle again, back home.
    const auto finish = [](AutomationFlow* self) {
        // Deletes the outcome file too, so readOutcome has to be called before `finish`.
        removeRunFiles();
        self->setLabelBusy(std::nullopt);
        self->model_.health()->refreshStatus();
        self->model_.setStep(Step::home);
    };
    OutlookWait::ensureRunning([self = QPointer<AutomationFlow>(this), run, finish](bool running) {
        // The wait and the engine run can both outlast the flow; the QPointer turns null when it
        // is destroyed, so each callback checks it before touching a member.
        if (!self) return;
        if (!running) {
            self->model_.setErrorText(self->model_.notRunning());
            finish(self);
            return;
        }
        self->engine().run(run.arguments, [self, run, finish](const QString& answer) {
            if (!self) return;
            self->readOutcome(run, answer);
            finish(self);
        });
    });
}

QList<ManagedLabel> AutomationFlow::managedLabels() const {
    return ManagedLabels::all(Config::read());
}

QList<ManagedLabelGroup> AutomationFlow::managedLabelGroups() const {
    // The labels come from a fresh read of the table, the accounts from the sorted monitored rows.
    return ManagedLabels::byAccount(Config::read(), monitoredAccounts(monitoredRows()));
}

// Gives the accounts that carry `label` as display text. The history events need it, so it has to
// be asked for before the rows change.
QString AutomationFlow::labelAccounts(const QString& label) const {
    QStringList shown;
    for (const QString& acc : ManagedLabels::accountsOf(Config::read(), label))
        shown.append(model_.accLabel(acc));
    return shown.join(QStringLiteral(", "));
}

// Only an empty name gives a returned text. None means the request was taken, ignored or turned
// into a merge question, not that the rename is done; later results arrive through the model's
// message and error text.
AutomationFlow::OptionalText AutomationFlow::renameLabel(const QString& old, const QString& to) {
    const QString name = LabelPlan::cleanLabel(to);
    if (name.isEmpty()) return model_.t(QStringLiteral("lbl.err.empty"));
    if (name == old) return std::nullopt;
    for (const ManagedLabel& label : managedLabels()) {
        // Another label with the same name apart from letter case leads to a merge question. With
        // "Bills" in the table, renaming "Work" to "bills" asks to merge "Work" into "Bills", in
        // the existing spelling. Renaming "work" to "Work" matches only itself, is skipped by the
        // second test and goes on as a rename.
        if (label.name.compare(name, Qt::CaseInsensitive) != 0 ||
            label.name.compare(old, Qt::CaseInsensitive) == 0)
            continue;
        if (!labelBusy()) setMergeAsk(MergeAsk{old, label.name});
        return std::nullopt;
    }
    if (labelBusy()) return std::nullopt;
    // Set before the wait for Outlook, so that a second request made meanwhile stops at the
    // labelBusy() test.
    setLabelBusy(model_.t(QStringLiteral("lbl.renaming"), {{QStringLiteral("l"), old}}));
    model_.setErrorText(std::nullopt);
    model_.setMessage(std::nullopt);
    OutlookWait::ensureRunning([self = QPointer<AutomationFlow>(this), old, name](bool running) {
        if (!self) return;
        if (!running) {
            self->setLabelBusy(std::nullopt);
            self->model_.setErrorText(self->model_.notRunning());
            return;
        }
        self->engine().run({QStringLiteral("rename-label"), old, name},
                           [self, old, name](const QString& answer) {
                               if (!self) return;
                               self->setLabelBusy(std::nullopt);
                               const QString first = answer.section(u'\n', 0, 0);
                               // The table held no such label, yet the engine reports one, so the
                               // user gets the same merge question as above. This and the
                               // "nolabel" case must be tested before engineError, which would
                               // turn them into plain error texts.
                               if (first.startsWith(QLatin1String("ERR\texists"))) {
                                   self->setMergeAsk(MergeAsk{old, name});
                                   return;
                               }
                               // The engine knows no label `old`, so there is nothing to change on
                               // its side, and only the table takes the new name.
                               if (first.startsWith(QLatin1String("ERR\tnolabel"))) {
                                   self->renameInConfig(old, name);
                                   return;
                               }
                               if (const auto refusal = self->model_.engineError(answer)) {
                                   self->model_.setErrorText(refusal);
                                   return;
                               }
                               if (answer.startsWith(QLatin1String("OK"))) {
                                   self->renameInConfig(old, name);
                                   return;
                               }
                               self->model_.setErrorText(self->model_.unexpected(answer));
                           });
    });
    return std::nullopt;
}

void AutomationFlow::renameInConfig(const QString& old, const QString& name) {
    // Read before the rows change; afterwards they carry `name` and a search for `old` would not
    // find them.
    const QString accounts = labelAccounts(old);
    if (relabelRows(old, name)) {
        History::append(QStringLiteral("labelRename"), old, name, {}, accounts);
        model_.setMessage(model_.t(QStringLiteral("lbl.renamed"),
                                   {{QStringLiteral("a"), old}, {QStringLiteral("b"), name}}));
    } else {
        model_.setErrorText(model_.t(QStringLiteral("lbl.err.notSaved")));
    }
    model_.health()->refreshStatus();
}

// Moves the messages and rows of `from` to `into`. It does nothing when `from` has no rows, when
// both names are the same, or while another run is busy.
void AutomationFlow::mergeLabel(const QString& from, const QString& into) {
    const Rows rows = ManagedLabels::rowsOf(Config::read(), from);
    if (rows.isEmpty() || labelBusy() || from == into) return;
    const QString accounts = labelAccounts(from);
    // Uses `self` without a check because readOutcome calls it directly, on a flow that is known
    // to be alive.
    const auto succeeded = [self = QPointer<AutomationFlow>(this), from, into,
                            accounts](qint64 changed) {
        History::append(QStringLiteral("labelMerge"), from, into, {}, accounts);
        self->model_.setMessage(self->model_.t(QStringLiteral("lbl.merged"),
                                               {{QStringLiteral("a"), from},
                                                {QStringLiteral("b"), into},
                                                {QStringLiteral("n"), self->model_.num(changed)}}));
    };
    // A merge uses the same spec and outcome paths as a removal, so two runs at once would
    // overwrite each other's files; labelBusy() keeps them apart.
    startLabelRun({rows,
                   from,
                   into,
                   model_.t(QStringLiteral("lbl.merging"),
                            {{QStringLiteral("a"), from}, {QStringLiteral("b"), into}}),
                   {QStringLiteral("merge-label"), Paths::progress(), Paths::removeSpec(), from,
                    into, Paths::removeOut()},
                   QStringLiteral("lbl.merge.partial"),
                   succeeded});
}

void AutomationFlow::removeLabel(const QString& label) {
    const Rows rows = ManagedLabels::rowsOf(Config::read(), label);
    if (rows.isEmpty() || labelBusy()) return;
    const QString accounts = labelAccounts(label);
    const auto succeeded = [self = QPointer<AutomationFlow>(this), label,
                            accounts](qint64 changed) {
        // The second value of this event is the number of changed messages, where the rename and
        // merge events hold the new label.
        History::append(QStringLiteral("labelRemove"), label, QString::number(changed), {},
                        accounts);
        self->model_.setMessage(self->model_.t(
            QStringLiteral("lbl.removed"),
            {{QStringLiteral("l"), label}, {QStringLiteral("n"), self->model_.num(changed)}}));
    };
    // With none as the target, relabelRows drops the rows instead of giving them another label.
    startLabelRun({rows,
                   label,
                   std::nullopt,
                   model_.t(QStringLiteral("lbl.removing"), {{QStringLiteral("l"), label}}),
                   {QStringLiteral("remove-label"), Paths::progress(), Paths::removeSpec(), label,
                    Paths::removeOut()},
                   QStringLiteral("lbl.remove.partial"),
                   succeeded});
}
