#pragma once
#include "model/KeyedListModel.h"
#include "model/LabelPlan.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class LabelingFlow;

// The derived values of the scan result, each computed once after a change of its inputs (the
// plan, the open account, hiding labeled folders, the collapsed folders, the search text, the
// pro selection) and kept until one of them changes again. C++ reads get the current value at
// once. Screens bind the published face, refreshed once after a burst of changes: properties
// with their own signals, emitted when the value differs, and list models updated in place.
class ChoiceCache : public QObject {
    Q_OBJECT
    // The rows the scan result lists: those of the open account.
    Q_PROPERTY(KeyedListModel* rows READ rowsModel CONSTANT)
    Q_PROPERTY(KeyedListModel* proMatches READ matchesModel CONSTANT)
    Q_PROPERTY(QStringList readyAccounts READ readyAccounts NOTIFY readyAccountsChanged)
    Q_PROPERTY(int labeledFolderCount READ labeledFolderCount NOTIFY labeledFolderCountChanged)
    Q_PROPERTY(int readyFolderCount READ readyFolderCount NOTIFY readyFolderCountChanged)
    Q_PROPERTY(qint64 readyMessageTotal READ readyMessageTotal NOTIFY readyMessageTotalChanged)
    // Account -> {"folders", "messages"}, for the account headers.
    Q_PROPERTY(QVariantMap accTotals READ accTotals NOTIFY accTotalsChanged)
    Q_PROPERTY(int foldersToLabel READ foldersToLabel NOTIFY foldersToLabelChanged)
    Q_PROPERTY(qint64 pendingMessages READ pendingMessages NOTIFY pendingMessagesChanged)
    Q_PROPERTY(int newLabelCount READ newLabelCount NOTIFY newLabelCountChanged)
    Q_PROPERTY(QString labelCountText READ labelCountText NOTIFY labelCountTextChanged)
    // The folder of the pro side panel by row role; empty when there is none.
    Q_PROPERTY(QVariantMap proNode READ proNode NOTIFY proNodeChanged)

public:
    // Values of the whole plan.
    struct Facts {
        QStringList accounts;                          // in order of first appearance
        QHash<QString, std::pair<int, qint64>> totals; // account -> folders, messages
        int toLabel = 0;                               // folders without a fixed label, labeled
        qint64 pending = 0;                            // messages applying would label
        qsizetype newLabels = 0;
    };
    // Values of the folders in the ready scope.
    struct Scope {
        int labeled = 0;
        int folders = 0;
        qint64 messages = 0;
    };

    explicit ChoiceCache(LabelingFlow* labeling);

    // The current values, computed when an input changed since the last read.
    const Facts& facts();
    const Scope& scope();
    const QList<LNode>& rowsOf(const QString& acc);
    const QList<LNode>& matches(); // at most 200

    KeyedListModel* rowsModel() const { return rows_; }
    KeyedListModel* matchesModel() const { return matches_; }

    // The published face.
    const QStringList& readyAccounts() const { return shown_.accounts; }
    int labeledFolderCount() const { return shown_.labeled; }
    int readyFolderCount() const { return shown_.folders; }
    qint64 readyMessageTotal() const { return shown_.messages; }
    const QVariantMap& accTotals() const { return shown_.accTotals; }
    int foldersToLabel() const { return shown_.toLabel; }
    qint64 pendingMessages() const { return shown_.pending; }
    int newLabelCount() const { return shown_.newLabels; }
    const QString& labelCountText() const { return shown_.labelCountText; }
    const QVariantMap& proNode() const { return shown_.proNode; }

signals:
    void changed();
    void readyAccountsChanged();
    void labeledFolderCountChanged();
    void readyFolderCountChanged();
    void readyMessageTotalChanged();
    void accTotalsChanged();
    void foldersToLabelChanged();
    void pendingMessagesChanged();
    void newLabelCountChanged();
    void labelCountTextChanged();
    void proNodeChanged();

private:
    // What an input change makes stale. The rows of each account follow the plan and the
    // tree's switches; which account's rows are listed follows the open account.
    enum Part {
        factsPart = 1,
        scopePart = 2,
        rowsPart = 4,
        listPart = 8,
        matchesPart = 16,
        selectionPart = 32
    };

    void invalidate(int parts);
    void publish();
    QList<KeyedListModel::Row> rowValues(const QList<LNode>& nodes, bool withPath) const;

    LabelingFlow* labeling_;
    KeyedListModel* rows_;
    KeyedListModel* matches_;
    std::optional<Facts> facts_;
    std::optional<Scope> scope_;
    QHash<QString, QList<LNode>> rowsByAcc_;
    std::optional<QList<LNode>> found_;
    int stale_ = 0;       // parts changed since the last publication
    bool queued_ = false; // a publication is on its way

    struct Shown {
        QStringList accounts;
        int labeled = 0;
        int folders = 0;
        qint64 messages = 0;
        QVariantMap accTotals;
        int toLabel = 0;
        qint64 pending = 0;
        int newLabels = 0;
        QString labelCountText;
        QVariantMap proNode;
    } shown_;
};
