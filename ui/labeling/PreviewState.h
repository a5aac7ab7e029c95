#pragma once
#include "ui/shell/ModelStateReader.h"

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The message preview of one folder as the expanded row shows it: "failed", "reading", "rows"
// or "empty", and the rows as {subject, line} (sender and date). Follows the previews only.
class PreviewState : public ModelStateReader {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString folder READ folder WRITE setFolder NOTIFY stateChanged)
    Q_PROPERTY(QString phase READ phase NOTIFY stateChanged)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY stateChanged)
public:
    using ModelStateReader::ModelStateReader;

    QString folder() const { return folder_; }
    void setFolder(const QString& id);
    QString phase() const;
    QVariantList rows() const;

protected:
    QList<QMetaObject::Connection> follow(Model& model) override;

private:
    QString folder_;
};
