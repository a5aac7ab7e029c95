#pragma once
#include "model/Model.h"
#include "ui/freespace/ReviewReaderState.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// A review of a made-up export for screenshots of the review window: a few real message files
// (an HTML one with remote images, a plain one) in an export folder of the gallery's support
// folder, and `DOVANE_GALLERY_ROWS` more listed messages without files (default 40) over two
// accounts, several folders, years and labels. The stage named by DOVANE_GALLERY_STAGE says what
// the page shows; "summary" makes the messages the free-space tab's last check instead.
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

private:
    QPointer<Model> model_;
};
