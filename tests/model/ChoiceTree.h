#pragma once
#include "model/LabelPlan.h"

#include <QStringList>

// A small scanned tree for the scan result's tests.
namespace choice_tree {

// A scan.tsv "T" row.
inline QStringList T(const QString& id, const QString& parent, const QString& name, qint64 own = 0,
                     int rank = 9, const QString& acc = "Work") {
    return {"T", acc, id, parent, name, QString::number(own), QString::number(rank)};
}

// Work: Inbox(1) > Clients(2) > Acme(3); Projects(4) > Old(5); Sent(6, rank 2); Archive(7).
// Home: Inbox(8).
inline LabelPlan::Rows tree() {
    return {T("4", "0", "Projects", 2), T("1", "0", "Inbox", 10, 1),
            T("2", "1", "Clients", 5),  T("3", "2", "Acme", 7),
            T("5", "4", "Old", 3),      T("6", "0", "Sent", 4, 2),
            T("7", "0", "archive", 0),  T("8", "0", "Inbox", 20, 1, "Home")};
}

// Projects(4) carries the fixed label "Fixed".
inline QList<ConfigRow> fixedProjects() {
    return {{"D", "4", "Work", "Projects", "Fixed", false, 0, "", true}};
}

inline QStringList ids(const QList<LNode>& nodes) {
    QStringList out;
    for (const LNode& n : nodes)
        out << n.id;
    return out;
}

} // namespace choice_tree
