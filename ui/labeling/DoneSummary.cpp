/*
 * Turns the results held by the labeling flow into texts and lists that QML can show. The getters
 * check for a model and pass the data to the static rules, which take all they need as arguments
 * and so work without an instance. Nothing is cached, so follow() has to name a signal for each
 * value read here.
 */
#include "ui/labeling/DoneSummary.h"

#include <QVariantMap>

QString DoneSummary::summaryLine(const Model& m, qint64 labelled, int errors) {
    QString line = m.num(labelled) + u' ' + m.t(QStringLiteral("done.labelled"));
    if (errors >= 1)
        line += QStringLiteral(" · ") + QString::number(errors) + u' ' +
                m.t(QStringLiteral("done.errors"));
    return line;
}

std::array<qint64, 4> DoneSummary::sums(const QList<ApplyResult>& rows) {
    // Slot 0 is the row count, not a sum, and the slot order is the one totals() relies on. Two
    // rows with found 5 and 7 give out[0] = 2 and out[1] = 12.
    std::array<qint64, 4> out{rows.size(), 0, 0, 0};
    for (const ApplyResult& r : rows) {
        out[1] += r.found;
        out[2] += r.added;
        out[3] += r.had;
    }
    return out;
}

QList<DoneSummary::PlainLine> DoneSummary::plainGroups(const Model& m, const QStringList& results,
                                                       const QStringList& accounts) {
    QStringList named;
    // Lines and accounts are paired by index, so lists of different lengths leave `named` empty
    // and the lines come out ungrouped below.
    if (accounts.size() == results.size())
        for (const QString& acc : accounts)
            if (!acc.isEmpty() && !named.contains(acc)) named << acc;
    QList<PlainLine> out;
    if (named.isEmpty()) {
        for (const QString& line : results)
            out.append({line, false});
        return out;
    }
    // Groups follow the first appearance of their account, and lines keep their order inside a
    // group. Results a, b, c with accounts X, Y, X become header X, a, c, header Y, b. Indexing
    // accounts[i] relies on the equal sizes checked above.
    for (const QString& acc : named) {
        out.append({m.accLabel(acc), true});
        for (qsizetype i = 0; i < results.size(); ++i)
            if (accounts[i] == acc) out.append({results[i], false});
    }
    return out;
}

bool DoneSummary::warn() const {
    return model() && model()->labeling()->errorCount() != 0;
}

QString DoneSummary::summary() const {
    return model() ? summaryLine(*model(), model()->labeling()->labelled(),
                                 model()->labeling()->errorCount())
                   : QString();
}

bool DoneSummary::hasRows() const {
    return model() && !model()->labeling()->resultRows().isEmpty();
}

QVariantList DoneSummary::totals() const {
    if (!model()) return {};
    // Paired by index with the array from sums(): reordering one without the other would put a
    // number under the wrong label.
    static const char* const keys[] = {"done.stat.folders", "done.stat.found", "done.stat.labeled",
                                       "done.stat.had"};
    const std::array<qint64, 4> values = sums(model()->labeling()->resultRows());
    QVariantList out;
    for (size_t i = 0; i < values.size(); ++i)
        out.append(QVariantMap{{QStringLiteral("value"), model()->num(values[i])},
                               {QStringLiteral("label"), model()->t(QLatin1String(keys[i]))}});
    return out;
}

QString DoneSummary::errorText() const {
    return model() ? model()->errorText().value_or(QString()) : QString();
}

QVariantList DoneSummary::plainLines() const {
    if (!model()) return {};
    QVariantList out;
    // Marks just the first line of the whole list, be it a header or a plain line, not the first
    // line of each group.
    bool first = true;
    for (const PlainLine& line : plainGroups(*model(), model()->labeling()->results(),
                                             model()->labeling()->resultAccounts())) {
        out.append(QVariantMap{{QStringLiteral("text"), line.text},
                               {QStringLiteral("header"), line.header},
                               {QStringLiteral("first"), first}});
        first = false;
    }
    return out;
}

void DoneSummary::finish() {
    if (model()) model()->setStep(Step::home);
}

QList<QMetaObject::Connection> DoneSummary::follow(Model& m) {
    // Each call to on() covers one sender, so the model's own error signal needs a second call.
    return on(m.labeling(), &LabelingFlow::labelledChanged, &LabelingFlow::errorCountChanged,
              &LabelingFlow::resultRowsChanged, &LabelingFlow::resultsChanged,
              &LabelingFlow::resultAccountsChanged) +
           on(&m, &Model::errorTextChanged);
}
