#pragma once
#include "ui/kit/ModelReader.h"
#include "ui/progress/SmoothValue.h"

#include <QQmlParserStatus>

// What a progress screen draws of the running work: the model's reported fraction and place,
// through a smoothed value of the screen's own. Made with the screen: when it is complete it
// starts the value from nothing with the fraction reported then; every later report feeds the
// value, and the value's tick ends with the screen.
class ProgressFeed : public ModelReader, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(SmoothValue* value READ value CONSTANT)
    // Whether the work reports a fraction at all.
    Q_PROPERTY(bool known READ known NOTIFY knownChanged)
    Q_PROPERTY(QString label READ label NOTIFY labelChanged)
    Q_PROPERTY(QString place READ place NOTIFY labelChanged)
    // The ring's big figure: "…" before any fraction is known and drawn, else the percentage.
    Q_PROPERTY(QString figure READ figure NOTIFY drawnChanged)
    // The ring's arc, never less than a dot.
    Q_PROPERTY(double arc READ arc NOTIFY drawnChanged)
public:
    explicit ProgressFeed(QObject* parent = nullptr);

    SmoothValue* value() const { return value_; }
    bool known() const;
    QString label() const;
    QString place() const;
    QString figure() const;
    double arc() const;

    // The screen appeared: the value starts from nothing and ticks.
    void appear();
    // Stops the running work (its run then ends as cancelled); nothing without one.
    Q_INVOKABLE void cancel();

    void classBegin() override {}
    void componentComplete() override { appear(); }

signals:
    void knownChanged();
    void labelChanged();
    void drawnChanged();

protected:
    QList<QMetaObject::Connection> follow(Model& model) override;
    void reread() override;

private:
    SmoothValue* value_;
};
