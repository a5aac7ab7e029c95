#pragma once
#include "model/KeyedListModel.h"
#include "ui/kit/ModelReader.h"

// The account choice before a scan: one row per account the mail client listed (its name, the
// name shown, whether it is ticked), the count line, and whether a scan can start. The choice
// itself lives in the model, so leaving the screen and coming back keeps it.
class AccountPickState : public ModelReader {
    Q_OBJECT
    QML_ELEMENT
    // Roles: name (as the mail client lists it), title (as shown), ticked.
    Q_PROPERTY(KeyedListModel* rows READ rows CONSTANT)
    Q_PROPERTY(QString countText READ countText NOTIFY choiceChanged)
    Q_PROPERTY(bool canScan READ canScan NOTIFY choiceChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
public:
    explicit AccountPickState(QObject* parent = nullptr);

    KeyedListModel* rows() const { return rows_; }
    QString countText() const;
    bool canScan() const;
    QString errorText() const; // empty when there is none

    Q_INVOKABLE void setTicked(const QString& name, bool on);
    Q_INVOKABLE void tickAll();
    Q_INVOKABLE void tickNone();
    // Back to the home step; Scan hands the ticked accounts, in list order, to the scan.
    Q_INVOKABLE void back();
    Q_INVOKABLE void scan();

signals:
    void choiceChanged();
    void errorTextChanged();

protected:
    QList<QMetaObject::Connection> follow(Model& model) override;
    void reread() override;

private:
    void syncRows();

    KeyedListModel* rows_;
};
