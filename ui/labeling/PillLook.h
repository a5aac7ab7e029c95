#pragma once
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// How a label pill draws its text in its state: the text as shown (long ones cut) and, for the
// fill, the ink and the border, which colour each takes. A colour is named by its role: "pill.bg",
// "pill.fg" and "pill.bd" are the label's own colours (of its full text), any other name is a
// theme colour.
class PillLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY lookChanged)
    // "explicit", "inherited", "fixed" or "none", as the plan's rows carry it.
    Q_PROPERTY(QString state READ state WRITE setState NOTIFY lookChanged)
    Q_PROPERTY(QString shown READ shown NOTIFY lookChanged)
    Q_PROPERTY(QString fill READ fill NOTIFY lookChanged)
    Q_PROPERTY(QString ink READ ink NOTIFY lookChanged)
    Q_PROPERTY(QString border READ border NOTIFY lookChanged)
    Q_PROPERTY(bool dashed READ dashed NOTIFY lookChanged)
public:
    struct Roles {
        QString fill;
        QString ink;
        QString border;
        bool dashed = false;
        bool operator==(const Roles&) const = default;
    };

    using QObject::QObject;

    QString text() const { return text_; }
    void setText(const QString& text);
    QString state() const { return state_; }
    void setState(const QString& state);
    QString shown() const { return cut(text_); }
    QString fill() const { return rolesFor(state_).fill; }
    QString ink() const { return rolesFor(state_).ink; }
    QString border() const { return rolesFor(state_).border; }
    bool dashed() const { return rolesFor(state_).dashed; }

    // The rules themselves.
    // More than 26 user-perceived characters: the first 25 and "…".
    static QString cut(const QString& text);
    static Roles rolesFor(const QString& state); // an unknown state draws as "none"

signals:
    void lookChanged();

private:
    QString text_;
    QString state_ = QStringLiteral("none");
};
