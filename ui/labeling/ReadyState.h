#pragma once
#include "ui/shell/ModelStateReader.h"

#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// What the scan result shows around its list, read from the model: the open menu, drawer and
// expanded row (empty texts for none), the working mode, the error and dry-run banners, the scan
// line, the title and the hide box. It only reads.
class ReadyState : public ModelStateReader {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString menuFor READ menuFor NOTIFY stateChanged)
    // The folder of the open drawer while the plan holds it.
    Q_PROPERTY(QString drawer READ drawer NOTIFY stateChanged)
    Q_PROPERTY(QString expanded READ expanded NOTIFY stateChanged)
    Q_PROPERTY(QString mode READ mode NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    // The dry run's sentence; empty while there is none or in the standard mode.
    Q_PROPERTY(QString simText READ simText NOTIFY stateChanged)
    Q_PROPERTY(QString scanLine READ scanLine NOTIFY stateChanged)
    Q_PROPERTY(QString title READ title NOTIFY stateChanged)
    // The hide box's title; empty while no folder in scope carries a label (no box).
    Q_PROPERTY(QString hideText READ hideText NOTIFY stateChanged)
    // Account -> "{f} folders · {m} messages" over all of its folders.
    Q_PROPERTY(QVariantMap accSummaries READ accSummaries NOTIFY stateChanged)
public:
    using ModelStateReader::ModelStateReader;

    QString menuFor() const;
    QString drawer() const;
    QString expanded() const;
    QString mode() const;
    QString errorText() const;
    QString simText() const;
    QString scanLine() const;
    QString title() const;
    QString hideText() const;
    QVariantMap accSummaries() const;

protected:
    QList<QMetaObject::Connection> follow(Model& model) override;
};
