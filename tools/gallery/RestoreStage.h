#pragma once
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The one restore run in the state DOVANE_GALLERY_STAGE names, for screenshots of the restore
// screen: "working" (a pass under way) or "result" (a stopped pass with messages left).
class RestoreStage : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    using QObject::QObject;

    Q_INVOKABLE void enter() const;
};
