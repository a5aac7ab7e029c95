#pragma once
#include "ui/freespace/ReviewMarks.h"
#include "ui/freespace/ReviewReaderState.h"
#include "ui/freespace/ReviewRows.h"
#include "ui/kit/ModelReader.h"

#include <QtQml/qqmlregistration.h>

// The review window's own state over the free-space controller's result: the listed rows, the
// marks and selection (view state, never what is deleted), the reader of the selected message,
// the list's header, the empty state, and the keeping of rows by the user, each keep action one
// write of the choice. Marks and selection follow every change of the listed messages, and an
// action never reaches a message that is not listed.
class ReviewSession : public ModelReader {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ReviewRows* rows READ rows CONSTANT)
    Q_PROPERTY(ReviewReaderState* reader READ reader CONSTANT)
    Q_PROPERTY(bool listShown READ listShown NOTIFY listChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY listChanged)
    Q_PROPERTY(bool resetShown READ resetShown NOTIFY listChanged)
    Q_PROPERTY(QString masterSymbol READ masterSymbol NOTIFY listChanged)
    Q_PROPERTY(bool masterMuted READ masterMuted NOTIFY listChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY listChanged)
    Q_PROPERTY(QString selectedPath READ selectedPath NOTIFY marksChanged) // "" when none
public:
    explicit ReviewSession(QObject* parent = nullptr);

    ReviewRows* rows() { return &rows_; }
    ReviewReaderState* reader() { return &reader_; }
    const ReviewMarks& marks() const { return marks_; }
    bool listShown() const { return !marks_.listed().isEmpty(); }
    QString emptyText() const;
    bool resetShown() const;
    QString masterSymbol() const;
    bool masterMuted() const;
    QString countText() const;
    QString selectedPath() const { return marks_.selected().value_or(QString()); }

    // The empty state's button: the facets emptied, the mode and the user's keeps kept.
    Q_INVOKABLE void resetChoice();
    // A click on the text of the row at `row`, with Shift or Ctrl held.
    Q_INVOKABLE void tap(int row, bool shift, bool ctrl);
    // The row's tick: its targets get the opposite of the row's own state.
    Q_INVOKABLE void tick(int row);
    // The row's context menu: its targets kept in the mail client, or deleted.
    Q_INVOKABLE void keepRow(int row, bool kept);
    // Space: the marked rows (else the selected one) kept, or, when all are kept, deleted.
    Q_INVOKABLE void toggleMarked();
    // Ctrl+A: every listed row marked.
    Q_INVOKABLE void markAll();
    // The header's checkbox: the whole list kept when nothing is kept, else deleted.
    Q_INVOKABLE void toggleMaster();

signals:
    void listChanged();
    void marksChanged();

protected:
    QList<QMetaObject::Connection> follow(Model& model) override;
    void reread() override;

private:
    QString pathAt(int row) const;
    int countKeptListed() const;
    void setKept(const QStringList& paths, bool kept);
    void marksMoved(const std::optional<QString>& selectedBefore);

    ReviewMarks marks_;
    ReviewRows rows_;
    ReviewReaderState reader_;
    int keptListed_ = 0; // listed messages the user keeps, counted once per result
};
