#pragma once
#include "foundation/Config.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// One label in use, with the number of folders (rows of config.tsv) that carry it; `acc` is the
// account in a list grouped by account, else empty.
struct ManagedLabel {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(int folders MEMBER folders)
    Q_PROPERTY(QString acc MEMBER acc)
    Q_PROPERTY(QString id READ id)

public:
    QString name;
    int folders = 0;
    QString acc;

    QString id() const { return acc + u'|' + name; }
    bool operator==(const ManagedLabel&) const = default;
};

// The labels of one account.
struct ManagedLabelGroup {
    Q_GADGET
    Q_PROPERTY(QString acc MEMBER acc)
    Q_PROPERTY(QList<ManagedLabel> labels MEMBER labels)

public:
    QString acc;
    QList<ManagedLabel> labels;

    bool operator==(const ManagedLabelGroup&) const = default;
};

// The labels that config.tsv puts on messages. A row carries its label when its kind is not "S"
// (sent folders by year hold years, not a label) and its value is not empty; names are compared
// as exact text.
namespace ManagedLabels {

bool counts(const ConfigRow& row);
// The rows that carry exactly `label`; none for the empty text.
QList<ConfigRow> rowsOf(const QList<ConfigRow>& rows, const QString& label);

// Every label once, with its folders over all accounts, in name order.
QList<ManagedLabel> all(const QList<ConfigRow>& rows);
// The labels per account: the accounts of `firstAccounts` first, then the others in the order
// the rows name them; accounts without a label are left out.
QList<ManagedLabelGroup> byAccount(const QList<ConfigRow>& rows, const QStringList& firstAccounts);
// The accounts whose rows carry `label`, each once, in row order.
QStringList accountsOf(const QList<ConfigRow>& rows, const QString& label);

} // namespace ManagedLabels
