#pragma once
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// One scanned folder of the label plan.
struct LNode {
    QString id; // the engine's folder id
    QString acc;
    std::optional<QString> parent;
    qint64 own = 0;               // messages in the folder itself
    int desc = 0;                 // subfolders below it
    std::optional<QString> fixed; // the label it already carries in Outlook

    bool operator==(const LNode&) const = default;
};

// The label plan of a scan; the empty plan has no folders.
struct LabelPlan {
    QList<LNode> nodes;
    QHash<QString, int> index;              // folder id -> position in nodes
    QHash<QString, QString> explicitLabels; // folder id -> the label the user chose
    QSet<QString> byYears;                  // folders labeled by year
    QHash<QString, QList<int>> years;       // folder id -> its years

    bool operator==(const LabelPlan&) const = default;
};
