#pragma once
#include "ui/shell/ModelStateReader.h"

#include <QtQml/qqmlregistration.h>

// One opt-in of the pick column: "exchange" lets the flow move messages on Exchange accounts,
// "purgeOther" allows the permanent deletion on IMAP providers other than Gmail. Turning one on
// asks first; turning it off does not. The controller records every change.
class OptInState : public ModelStateReader {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY stateChanged)
    Q_PROPERTY(bool on READ on NOTIFY stateChanged)
    Q_PROPERTY(QString toggleText READ toggleText NOTIFY stateChanged)
    Q_PROPERTY(QString note READ note NOTIFY stateChanged)
public:
    using ModelStateReader::ModelStateReader;

    QString kind() const { return kind_; }
    void setKind(const QString& kind);
    bool on() const;
    QString toggleText() const;
    QString note() const;

    // The check box's write: `value` on asks first, and only the yes button sets it.
    Q_INVOKABLE void set(bool value);

protected:
    QList<QMetaObject::Connection> follow(Model& model) override;

private:
    bool exchange() const { return kind_ == u"exchange"; }
    // The texts' key prefix.
    QString prefix() const;

    QString kind_;
};
