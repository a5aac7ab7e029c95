#pragma once
#include "model/Model.h"
#include "ui/freespace/ReviewReaderState.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A review of a made-up export for screenshots of the review window: a few real message files
// (an HTML one with remote images, a plain one) in an export folder of the gallery's support
// folder, and `DOVANE_GALLERY_ROWS` more listed messages without files (default 40) over two
// accounts, several folders, years and labels. The stage named by DOVANE_GALLERY_STAGE says what
// the page shows; "summary" makes the messages the free-space tab's last check instead; for
// "kept" every message is unread, so the keep rules hold them all back.
class ReviewStage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Model* model READ model WRITE setModel)
    Q_PROPERTY(QString stage READ stage CONSTANT)
public:
    using QObject::QObject;

    Model* model() const { return model_; }
    void setModel(Model* model);
    QString stage() const;

    // The relative path of the message file named "html", "text" or "missing".
    Q_INVOKABLE QString pathOf(const QString& which) const;
    // Makes the reader read that message.
    Q_INVOKABLE void read(ReviewReaderState* reader, const QString& which) const;
    // Clicks the middle of `item` as the pointer would, with the right button when `right`.
    Q_INVOKABLE void click(QQuickItem* item, bool right) const;

private:
    QPointer<Model> model_;
};
