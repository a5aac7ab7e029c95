/*
 * Flattens the labeling results into the rows of one KeyedListModel. follow() ties
 * resultRowsChanged to reread(), which builds the full list with entriesFor() and hands it to
 * sync(). The list object stays the same for the life of this reader; only its rows change. Row
 * values are given by position, so their order in entriesFor() must match roles.
 */
#include "ui/labeling/ResultTableRows.h"

const QByteArrayList ResultTableRows::roles{"kind",  "title", "count",    "first", "failed",
                                            "found", "added", "positive", "had",   "label",
                                            "note",  "warn",  "help"};

ResultTableRows::ResultTableRows(QObject* parent)
    : ModelReader(parent), entries_(new KeyedListModel(roles, this)) {}

QString ResultTableRows::accountTitle(const Model& m, const QString& acc) {
    return acc.isEmpty() ? QStringLiteral("—") : m.accLabel(acc);
}

QList<KeyedListModel::Row> ResultTableRows::entriesFor(const Model& m,
                                                       const QList<ApplyResult>& rows) {
    QStringList accounts;
    // The accounts are gathered first, so results for A, B, A become head A with two rows, then
    // head B with one.
    for (const ApplyResult& r : rows)
        if (!accounts.contains(r.acc)) accounts << r.acc;
    QList<KeyedListModel::Row> out;
    for (const QString& acc : accounts) {
        QList<const ApplyResult*> group;
        for (const ApplyResult& r : rows)
            if (r.acc == acc) group << &r;
        const QString count = group.size() == 1 ? m.t(QStringLiteral("done.folder1"))
                                                : m.t(QStringLiteral("done.folders"),
                                                      {{QStringLiteral("n"), m.num(group.size())}});
        // out.isEmpty() is read before the append, so just the very first head gets first = true.
        // The prefixes h| and r| keep the keys of heads and rows apart.
        out.append(
            {QStringLiteral("h|") + acc,
             {QStringLiteral("head"), accountTitle(m, acc), count, out.isEmpty(), false, QString(),
              QString(), false, QString(), QString(), QString(), false, QString()}});
        for (const ApplyResult* r : group) {
            const bool failed = r->kind == ApplyResult::Kind::error;
            // An errs other than 0 warns even on a row that did not fail. With errs 3 the help
            // names 3 errors; a failed row with errs 0 has no number to name and shows its note
            // instead.
            const bool warn = failed || r->errs != 0;
            const QString help = !warn          ? m.t(QStringLiteral("done.row.ok"))
                                 : r->errs >= 1 ? m.t(QStringLiteral("done.row.err"),
                                                      {{QStringLiteral("n"), m.num(r->errs)}})
                                                : r->note;
            // 5 added shows as "+5", 0 as a plain "0".
            const bool positive = r->added >= 1;
            out.append({QStringLiteral("r|") + QString::number(r->id),
                        {QStringLiteral("row"), r->folder, QString(), false, failed,
                         m.num(r->found), positive ? u'+' + m.num(r->added) : QStringLiteral("0"),
                         positive, m.num(r->had), r->label, r->note, warn, help}});
        }
    }
    return out;
}

QList<QMetaObject::Connection> ResultTableRows::follow(Model& m) {
    return {
        connect(m.labeling(), &LabelingFlow::resultRowsChanged, this, &ResultTableRows::reread)};
}

void ResultTableRows::reread() {
    entries_->sync(model() ? entriesFor(*model(), model()->labeling()->resultRows())
                           : QList<KeyedListModel::Row>());
}
