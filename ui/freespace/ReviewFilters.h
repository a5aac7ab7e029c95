#pragma once
#include "freespace/CleanupModel.h"
#include "freespace/FreeSelection.h"
#include "ui/exportrun/RowList.h"
#include "ui/shell/ModelStateReader.h"

#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The review window's filter panel over the controller's choice and result: the pill groups of
// accounts, folders or labels, and years (each row: key, title, count (-1 for none), selected,
// dimmed), the mode chooser, where the chosen messages are, and the account tag of the top bar.
// Each pill or mode change is one write of the choice.
class ReviewFilters : public ModelStateReader {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RowList* accounts READ accounts CONSTANT)
    Q_PROPERTY(RowList* folders READ folders CONSTANT)
    Q_PROPERTY(RowList* labels READ labels CONSTANT)
    Q_PROPERTY(RowList* years READ years CONSTANT)
    Q_PROPERTY(int accountsAll READ accountsAll NOTIFY stateChanged)
    Q_PROPERTY(int foldersAll READ foldersAll NOTIFY stateChanged)
    Q_PROPERTY(int labelsAll READ labelsAll NOTIFY stateChanged)
    Q_PROPERTY(int yearsAll READ yearsAll NOTIFY stateChanged)
    Q_PROPERTY(bool accountsAllSelected READ accountsAllSelected NOTIFY stateChanged)
    Q_PROPERTY(bool foldersAllSelected READ foldersAllSelected NOTIFY stateChanged)
    Q_PROPERTY(bool labelsAllSelected READ labelsAllSelected NOTIFY stateChanged)
    Q_PROPERTY(bool yearsAllSelected READ yearsAllSelected NOTIFY stateChanged)
    Q_PROPERTY(bool accountsShown READ accountsShown NOTIFY stateChanged)
    Q_PROPERTY(bool chooserShown READ chooserShown NOTIFY stateChanged)
    Q_PROPERTY(bool labelMode READ labelMode NOTIFY stateChanged)
    Q_PROPERTY(QStringList modeTitles READ modeTitles NOTIFY stateChanged)
    Q_PROPERTY(QString activeModeTitle READ activeModeTitle NOTIFY stateChanged)
    Q_PROPERTY(QString labelHint READ labelHint NOTIFY stateChanged) // "" when none
    Q_PROPERTY(bool periodDisabled READ labelMode NOTIFY stateChanged)
    Q_PROPERTY(QString whereText READ whereText NOTIFY stateChanged)
    Q_PROPERTY(QString accountTag READ accountTag NOTIFY stateChanged)
public:
    explicit ReviewFilters(QObject* parent = nullptr);

    RowList* accounts() { return &accounts_; }
    RowList* folders() { return &folders_; }
    RowList* labels() { return &labels_; }
    RowList* years() { return &years_; }
    int accountsAll() const;
    int foldersAll() const;
    int labelsAll() const;
    int yearsAll() const;
    bool accountsAllSelected() const;
    bool foldersAllSelected() const;
    bool labelsAllSelected() const;
    bool yearsAllSelected() const;
    bool accountsShown() const;
    bool chooserShown() const;
    bool labelMode() const;
    QStringList modeTitles() const;
    QString activeModeTitle() const;
    QString labelHint() const;
    QString whereText() const { return whereText_; }
    QString accountTag() const { return accountTag_; }

    // A pill of the group `facet` ("account", "folder", "label", "year"): its key taken out of
    // the group's set when there, else put in.
    Q_INVOKABLE void toggle(const QString& facet, const QString& key);
    // The group's "All" pill: its set emptied.
    Q_INVOKABLE void clear(const QString& facet);
    // The mode chooser: the label mode for the label title, else the folder mode; no facet is
    // emptied.
    Q_INVOKABLE void chooseMode(const QString& title);

    // A count as the pills show it, with grouping.
    Q_INVOKABLE QString number(int n) const { return CleanupModel::number(n); }

    // Whether the only label row is the one of messages without a label (with some counted).
    static bool onlyNoLabel(const FreeSelection::Result& r);

protected:
    QList<QMetaObject::Connection> follow(Model& model) override;
    void reread() override;

private:
    const FreeSelection* choice() const;
    const FreeSelection::Result* picked() const;
    void write(const std::function<void(FreeSelection&)>& change);
    void rebuildPills();
    // Worked out once per result: they read every chosen message.
    QString tagOf(const FreeSelection::Result& r) const;
    QString whereOf(const QList<FreeSelection::Row<QString>>& rows) const;

    RowList accounts_;
    RowList folders_;
    RowList labels_;
    RowList years_;
    QString accountTag_;
    QString whereText_;
};
