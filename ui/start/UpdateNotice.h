#pragma once
#include "ui/kit/ModelReader.h"

// The update strip's texts for the model's offered version; empty while there is none.
class UpdateNotice : public ModelReader {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shown READ shown NOTIFY offerChanged)
    Q_PROPERTY(QString title READ title NOTIFY offerChanged)
    Q_PROPERTY(QString installed READ installed CONSTANT)
public:
    using ModelReader::ModelReader;

    bool shown() const;
    QString title() const;
    static QString installed();

signals:
    void offerChanged();

protected:
    QList<QMetaObject::Connection> follow(Model& model) override;
    void reread() override;
};
