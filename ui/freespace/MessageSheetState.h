#pragma once
#include "freespace/CleanupModel.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// What the message sheet shows of one exported message: the subject, the head lines that have a
// value, the attachments, the truncation note and the body (the cleaned HTML for the web view,
// or the plain text), and the error of the last failed attachment save. A reader pane keeps one
// for its life and shows each message it loads in it, so its view (and the web view in it) is
// made once.
class MessageSheetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the reader pane")
    Q_PROPERTY(QString subject READ subject NOTIFY contentChanged)
    // The subject with marks, as escaped rich text; "" shows `subject` plain.
    Q_PROPERTY(QString styledSubject READ styledSubject NOTIFY contentChanged)
    Q_PROPERTY(QVariantList lines READ lines NOTIFY contentChanged)             // {label, value}
    Q_PROPERTY(QVariantList attachments READ attachments NOTIFY contentChanged) // {title}
    Q_PROPERTY(bool truncated READ truncated NOTIFY contentChanged)
    Q_PROPERTY(QString html READ html NOTIFY contentChanged) // "" when the plain text is shown
    Q_PROPERTY(QString text READ text NOTIFY contentChanged)
    // The text with marks, as escaped rich text; "" shows `text` plain.
    Q_PROPERTY(QString styledText READ styledText NOTIFY contentChanged)
    Q_PROPERTY(QString attError READ attError NOTIFY attErrorChanged) // "" when none
public:
    // The texts of a message, worked out off the main thread: a long body is cleaned and
    // converted before the sheet exists.
    struct Content {
        QString subject;
        QString styledSubject;
        QVariantList lines;
        QVariantList attachments;
        bool truncated = false;
        QString html;
        QString text;
        QString styledText;
    };

    // Any thread. The sheet's texts of `viewed`; `webViews` false shows the plain text even
    // where the message has HTML.
    static Content contentOf(const CleanupModel::ViewedMessage& viewed, bool webViews);

    explicit MessageSheetState(QObject* parent = nullptr);

    // Shows the message `viewed` with its texts `content` in place of the one before; the error
    // of a save of the one before goes with it.
    void show(CleanupModel::ViewedMessage viewed, Content content);

    const CleanupModel::ViewedMessage& viewed() const { return viewed_; }
    QString subject() const { return content_.subject; }
    QString styledSubject() const { return content_.styledSubject; }
    QVariantList lines() const { return content_.lines; }
    QVariantList attachments() const { return content_.attachments; }
    bool truncated() const { return content_.truncated; }
    QString html() const { return content_.html; }
    QString text() const { return content_.text; }
    QString styledText() const { return content_.styledText; }
    QString attError() const { return attError_; }

    // Saves the attachment at `index` of the message's list where the user chooses.
    Q_INVOKABLE void saveAttachment(int index);

    // The height of the head's scroll area: as tall as the head, but never more than the larger
    // of 80 and half the offered height less 16, and at least 1.
    Q_INVOKABLE static double headArea(double offered, double head);

signals:
    void contentChanged();
    void attErrorChanged();

private:
    void setAttError(const QString& text);

    CleanupModel::ViewedMessage viewed_;
    Content content_;
    QString attError_;
    // Every message shown takes a new one; a late save error of another is dropped.
    quint64 shown_ = 0;
};
