#pragma once
#include "ui/exportrun/RowList.h"
#include "ui/shell/ModelStateReader.h"

#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// What the export choice screen shows and does: the mode, the year range and its pickers, the
// account tabs, the folder rows with their counts inside the range, the label list, and the
// start button. While it lives it also starts the year counts of a newly shown account and reads
// the labels the first time the label mode is chosen.
class ExportChoiceState : public ModelStateReader {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int mode READ mode WRITE setMode NOTIFY stateChanged)
    Q_PROPERTY(int fromYear READ fromYear NOTIFY stateChanged)
    Q_PROPERTY(int toYear READ toYear NOTIFY stateChanged)
    // Each picker's entries, {text, value}: the open bound first, then the years, newest first.
    Q_PROPERTY(QVariantList fromChoices READ fromChoices NOTIFY stateChanged)
    Q_PROPERTY(QVariantList toChoices READ toChoices NOTIFY stateChanged)
    Q_PROPERTY(QStringList accounts READ accounts NOTIFY stateChanged)
    Q_PROPERTY(QString active READ active WRITE setActive NOTIFY stateChanged)
    Q_PROPERTY(QVariantMap badges READ badges NOTIFY stateChanged)       // by account
    Q_PROPERTY(QVariantMap tabLabels READ tabLabels NOTIFY stateChanged) // by account
    Q_PROPERTY(QString header READ header NOTIFY stateChanged)
    Q_PROPERTY(bool rangeUnknown READ rangeUnknown NOTIFY stateChanged)
    Q_PROPERTY(QString goTitle READ goTitle NOTIFY stateChanged)
    Q_PROPERTY(bool canGo READ canGo NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged) // "" when none
    // position, title, badge ("" when never exported), countText, dim, selected
    Q_PROPERTY(RowList* folders READ folders CONSTANT)
    // position, name, managed, selected, otherHead (the first other label after managed ones)
    Q_PROPERTY(RowList* labels READ labels CONSTANT)
    Q_PROPERTY(QString labelHelp READ labelHelp NOTIFY stateChanged)
    Q_PROPERTY(QString labelStatus READ labelStatus NOTIFY stateChanged) // "" with labels
    Q_PROPERTY(bool labelsTicked READ labelsTicked NOTIFY stateChanged)
public:
    explicit ExportChoiceState(QObject* parent = nullptr);

    int mode() const { return mode_; }
    void setMode(int mode);
    int fromYear() const { return from_; }
    int toYear() const { return to_; }
    QVariantList fromChoices() const { return fromChoices_; }
    QVariantList toChoices() const { return toChoices_; }
    QStringList accounts() const { return accounts_; }
    QString active() const { return active_; }
    void setActive(const QString& account);
    QVariantMap badges() const { return badges_; }
    QVariantMap tabLabels() const { return tabLabels_; }
    QString header() const { return header_; }
    bool rangeUnknown() const { return rangeUnknown_; }
    qint64 selectedMessages() const { return selectedMessages_; }
    QString goTitle() const { return goTitle_; }
    bool canGo() const { return canGo_; }
    QString errorText() const { return errorText_; }
    RowList* folders() { return &folders_; }
    RowList* labels() { return &labels_; }
    QString labelHelp() const { return labelHelp_; }
    QString labelStatus() const { return labelStatus_; }
    bool labelsTicked() const { return labelsTicked_; }

    // The range after a first year (or a last year) `year` was picked: the other bound moves
    // to it only when the range would end before it starts; 0 never moves the other bound.
    static std::pair<int, int> afterFromPicked(int year, int from, int to);
    static std::pair<int, int> afterToPicked(int year, int from, int to);

    Q_INVOKABLE void pickFrom(int year);
    Q_INVOKABLE void pickTo(int year);
    Q_INVOKABLE void setFolder(int position, bool on);
    Q_INVOKABLE void setLabel(int position, bool on);
    Q_INVOKABLE void selectAll();
    Q_INVOKABLE void selectNone();
    Q_INVOKABLE void back();
    Q_INVOKABLE void history();
    Q_INVOKABLE void start();

protected:
    QList<QMetaObject::Connection> follow(Model& model) override;
    void reread() override;

private:
    void readFolders(const Model& m);
    void readLabels(const Model& m);

    int mode_ = 0;
    int from_ = 0;
    int to_ = 0;
    QVariantList fromChoices_;
    QVariantList toChoices_;
    QStringList accounts_;
    QString active_;
    QVariantMap badges_;
    QVariantMap tabLabels_;
    QString header_;
    bool rangeUnknown_ = false;
    qint64 selectedMessages_ = 0;
    QString goTitle_;
    bool canGo_ = false;
    QString errorText_;
    RowList folders_;
    RowList labels_;
    QString labelHelp_;
    QString labelStatus_;
    bool labelsTicked_ = false;
};
