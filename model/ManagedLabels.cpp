/*
 * Turns config rows into label lists with folder counts, over all accounts or per account. Every
 * function filters rows through the same test, so the counts, row lists and account lists agree on
 * what carries a label. Nothing is kept between calls.
 */
#include "model/ManagedLabels.h"

#include "foundation/NameOrder.h"

#include <QHash>

#include <algorithm>

namespace ManagedLabels {

namespace {

// Each counted value of `rows` once, in order of first appearance, with its count.
QList<ManagedLabel> tally(const QList<ConfigRow>& rows, const QString& acc) {
    QList<ManagedLabel> out;
    // Maps a name to its index in `out`, so a repeat raises the count in place: rows A, B, A give
    // A 2 and B 1. The indexes hold only until the sort below.
    QHash<QString, qsizetype> at;
    for (const ConfigRow& row : rows) {
        if (!counts(row)) continue;
        const auto it = at.constFind(row.value);
        if (it != at.constEnd()) {
            ++out[*it].folders;
            continue;
        }
        at.insert(row.value, out.size());
        out.append({row.value, 1, acc});
    }
    // Stable, so names that NameOrder ranks as equal stay in row order.
    std::stable_sort(out.begin(), out.end(), [](const ManagedLabel& a, const ManagedLabel& b) {
        return NameOrder::compare(a.name, b.name) < 0;
    });
    return out;
}

} // namespace

bool counts(const ConfigRow& row) {
    return row.kind != u"S" && !row.value.isEmpty();
}

QList<ConfigRow> rowsOf(const QList<ConfigRow>& rows, const QString& label) {
    QList<ConfigRow> out;
    for (const ConfigRow& row : rows)
        if (counts(row) && row.value == label) out.append(row);
    return out;
}

QList<ManagedLabel> all(const QList<ConfigRow>& rows) {
    return tally(rows, {});
}

QList<ManagedLabelGroup> byAccount(const QList<ConfigRow>& rows, const QStringList& firstAccounts) {
    QStringList order = firstAccounts;
    QHash<QString, QList<ConfigRow>> rowsByAcc;
    for (const ConfigRow& row : rows) {
        if (!counts(row)) continue;
        if (!order.contains(row.acc)) order.append(row.acc);
        rowsByAcc[row.acc].append(row);
    }
    QList<ManagedLabelGroup> out;
    QSet<QString> done;
    for (const QString& acc : order) {
        // `firstAccounts` may repeat an account or name one without labels; the former is emitted
        // once, the latter not at all.
        if (done.contains(acc) || !rowsByAcc.contains(acc)) continue;
        done.insert(acc);
        out.append({acc, tally(rowsByAcc.value(acc), acc)});
    }
    return out;
}

QStringList accountsOf(const QList<ConfigRow>& rows, const QString& label) {
    QStringList out;
    for (const ConfigRow& row : rowsOf(rows, label))
        if (!out.contains(row.acc)) out.append(row.acc);
    return out;
}

} // namespace ManagedLabels
