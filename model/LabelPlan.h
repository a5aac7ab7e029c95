#pragma once
#include "foundation/Config.h"
#include "model/LabelOption.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// One scanned folder of the label plan.
struct LNode {
    QString id; // the engine's folder id
    QString acc;
    QString name;
    std::optional<QString> parent; // absent for a top folder of an account
    int depth = 0;                 // ancestors within the plan
    qint64 own = 0;                // messages in the folder itself
    int desc = 0;                  // folders below it within the plan
    std::optional<QString> fixed;  // the label the configuration already gives it
    int rank = 9;                  // role rank; 9: no role

    bool isRoot() const { return !parent; }
    bool operator==(const LNode&) const = default;
};

// Which label each scanned folder's messages would get, and why: top folders get their own
// name, subfolders inherit from the nearest labeled ancestor unless a choice of their own says
// otherwise, configured folders keep their label, and folders of rank 2 or lower may be labeled
// by year. A plain value; the empty plan has no folders.
//
// The parent links come from the engine, so every walk over them stops at a folder met twice
// and never takes more steps than there are folders: a cycle never hangs the program.
class LabelPlan {
public:
    using Rows = QList<QStringList>; // scan.tsv rows, each a list of fields

    QList<LNode> nodes;
    QHash<QString, QString> explicitLabels; // folder id -> the chosen label; "" stops inheritance
    QSet<QString> byYears;
    QHash<QString, QList<int>> years; // folder id -> years with messages, newest first

    LabelPlan() = default;
    explicit LabelPlan(QList<LNode> nodes);

    static LabelPlan build(const Rows& parsed, const QList<ConfigRow>& cfg);
    static QList<LNode> nodesFrom(const Rows& scan);

    // Queries by folder id; an id not in the plan gives the empty answer.
    const LNode* node(const QString& id) const;
    QString mainFolder(const QString& id) const;
    std::optional<QString> effective(const QString& id) const;
    PillState state(const QString& id) const;
    QList<LabelOption> canon(const QString& id) const;
    QList<LabelOption> options(const QString& id) const;
    bool canMarkByYears(const QString& id) const;
    QStringList labels(const QString& id) const;
    std::optional<QString> labelText(const QString& id) const;
    QStringList pathNames(const QString& id) const;
    QList<const LNode*> children(const QString& id) const; // sorted by name
    qint64 subtreeTotal(const QString& id) const;
    qint64 toLabel(const QString& id) const;

    // effective() of every folder, by position in `nodes`, each ancestor chain walked once.
    QList<std::optional<QString>> effectiveAll() const;
    qint64 pendingMessages() const;
    QStringList newLabels() const;
    QList<ConfigRow> configRows(const QList<ConfigRow>& existing) const;

    // Changes.
    void choose(const QString& id, const QString& label);
    void applyDefaults();
    void toggleYears(const QString& id);

    // A label as config.tsv may hold it: TAB and line feed become a space, then spaces and tabs
    // around it go.
    static QString cleanLabel(const QString& label);
    static QString trimBlanks(const QString& text); // spaces and tabs at both ends

    bool operator==(const LabelPlan&) const = default;

private:
    int position(const QString& id) const; // -1 when absent
    int parentPosition(int pos) const;     // -1 for a folder whose parent is not in the plan
    QList<int> ancestors(int pos) const;   // nearest first, bounded as above
    QList<int> subtree(int pos) const;     // the folder and every folder below it, depth first
    qint64 subtreeSum(const QString& id, bool onlyToLabel) const; // `own` over the subtree
    QStringList labelsWith(const QString& id, const std::optional<QString>& label) const;
    void reindex();

    QHash<QString, int> index_;           // later duplicates win
    QHash<QString, QList<int>> children_; // parent id -> positions, in scan order
};
