#pragma once
#include "model/ManagedLabels.h"
#include "ui/automation/ModelLines.h"

#include <QtQml/qqmlregistration.h>

#include <optional>

// The label management sheet while it is shown: its lines (one header per account, then the
// labels of an open section), the name being edited, the error of the last save and the two
// questions, asked through the platform's alerts. Made anew with every showing, so each starts
// with no edit, no error and no question of its own.
class LabelSheetState : public ModelLines {
    Q_OBJECT
    QML_ELEMENT
    // The id of the label whose name is edited; empty when none.
    Q_PROPERTY(QString editing READ editing NOTIFY editChanged)
    Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY editChanged)
    Q_PROPERTY(QString fieldError READ fieldError NOTIFY editChanged)
    // The engine works on a label: the sheet is disabled and shows this line. Empty when idle.
    Q_PROPERTY(QString busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY countChanged)
public:
    // One line as drawn: an account's header or one of its labels.
    struct Line {
        bool header = false;
        QString key;
        QString acc;
        QString accName;
        QString openKey;
        bool collapsible = false;
        bool open = true;
        QString count;  // header: the number of labels, grouped
        QString access; // header
        ManagedLabel label;
        QString folders; // label: its folders, plain digits

        bool operator==(const Line&) const = default;
    };

    explicit LabelSheetState(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override {
        return countOf(parent, lines_.size());
    }
    const Line& line(int i) const { return lines_.at(i); }

    QString editing() const { return editing_.value_or(QString()); }
    QString draft() const { return draft_; }
    void setDraft(const QString& draft);
    QString fieldError() const { return fieldError_.value_or(QString()); }
    QString busy() const;
    bool empty() const { return lines_.isEmpty(); }

    // The pen: edits this label's name, dropping another edit.
    Q_INVOKABLE void startEdit(const QString& id);
    Q_INVOKABLE void cancelEdit();
    // Saves the draft as the new name of the label now called `name`.
    Q_INVOKABLE void commit(const QString& name);
    // Saves a changed name of the label being edited, else closes the sheet.
    Q_INVOKABLE void done();
    // Closes the sheet; an edit is dropped.
    Q_INVOKABLE void close();
    // Asks whether to remove the label of this id from every account.
    Q_INVOKABLE void askRemove(const QString& id);

    // The folders that carry `name` over all accounts, as the removal question says them.
    static int foldersOverAll(const QList<ManagedLabel>& all, const QString& name);

signals:
    void editChanged();
    void busyChanged();

protected:
    QList<QMetaObject::Connection> follow(Model& model) override;
    void refresh() override;
    QString kindAt(int row) const override;
    QVariantMap lineAt(int row) const override;

private:
    void askMerge();
    std::optional<ManagedLabel> labelOf(const QString& id) const;

    QList<Line> lines_;
    std::optional<QString> editing_;
    QString draft_;
    std::optional<QString> fieldError_;
    bool mergeAsked_ = false; // the merge question is on screen
};
