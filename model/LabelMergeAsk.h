#pragma once
#include <QObject>
#include <QString>

// A pending question: merge the label `oldName` into the existing label `newName`? The model
// knows it as AutomationFlow::MergeAsk.
struct LabelMergeAsk {
    Q_GADGET
    Q_PROPERTY(QString oldName MEMBER oldName)
    Q_PROPERTY(QString newName MEMBER newName)

public:
    QString oldName;
    QString newName;

    bool operator==(const LabelMergeAsk&) const = default;
};
