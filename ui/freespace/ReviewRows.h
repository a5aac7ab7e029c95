#pragma once
#include "freespace/CleanupPlan.h"
#include "model/InPlaceListModel.h"

#include <QSet>
#include <QtQml/qqmlregistration.h>

class Model;
class ReviewMarks;

// The rows of the review list: the listed messages in their order, each with its subject, its
// detail line (folder, date, and the account when there are several) and whether the user keeps
// it and it is highlighted. A few rows coming or going are moved in place; a list that changed
// throughout (another folder or period) is laid out anew. Keeping and marking redraw the rows'
// states only.
class ReviewRows : public InPlaceListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the review window's session makes it")
public:
    enum Role { PathRole = Qt::UserRole + 1, SubjectRole, DetailRole, KeptRole, HighlightedRole };

    explicit ReviewRows(const ReviewMarks& marks, QObject* parent = nullptr);

    // The model whose texts the rows use.
    void setModel(const Model* model) { model_ = model; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Shows `listed` with the user's keeps; `manyAccounts` adds the account to each detail line.
    void show(const QList<Cleanup::Candidate>& listed, const QSet<QString>& kept,
              bool manyAccounts);
    // The marks or the selection changed.
    void redrawHighlights();

    const QList<Cleanup::Candidate>& rows() const { return rows_; }

private:
    QString detail(const Cleanup::Meta& meta) const;
    void redraw(const QList<int>& roles);

    const Model* model_ = nullptr;
    const ReviewMarks& marks_;
    QList<Cleanup::Candidate> rows_;
    QSet<QString> kept_;
    bool manyAccounts_ = false;
};
