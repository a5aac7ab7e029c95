#pragma once
#include "freespace/CleanupModel.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// What the message sheet shows of one exported message: the subject, the head lines that have a
// value, the attachments, the truncation note and the body (the cleaned HTML for the web view,
// or the plain text), and the error of the last failed attachment save. Made by the reader pane
// for each message it loads; every loaded message gets a new one.
class MessageSheetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the reader pane for each message it loads")
    Q_PROPERTY(QString subject READ subject CONSTANT)
    Q_PROPERTY(QVariantList lines READ lines CONSTANT)             // {label, value}
    Q_PROPERTY(QVariantList attachments READ attachments CONSTANT) // {title}
    Q_PROPERTY(bool truncated READ truncated CONSTANT)
    Q_PROPERTY(QString html READ html CONSTANT) // "" when the plain text is shown
    Q_PROPERTY(QString text READ text CONSTANT)
    // The text with marks, as escaped rich text; "" shows `text` plain.
    Q_PROPERTY(QString styledText READ styledText CONSTANT)
    Q_PROPERTY(QString attError READ attError NOTIFY attErrorChanged) // "" when none
public:
    // The texts of a message, worked out off the main thread: a long body is cleaned and
    // converted before the sheet exists.
    struct Content {
        QString subject;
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

    MessageSheetState(CleanupModel::ViewedMessage viewed, Content content,
                      QObject* parent = nullptr);

    const CleanupModel::ViewedMessage& viewed() const { return viewed_; }
    QString subject() const { return content_.subject; }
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
    void attErrorChanged();

private:
    void setAttError(const QString& text);

    CleanupModel::ViewedMessage viewed_;
    Content content_;
    QString attError_;
};
