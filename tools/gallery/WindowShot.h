#pragma once
#include <QObject>
#include <QString>

// Lets a gallery page save its whole window, popovers and overlays included, as an image: the
// page calls `windowShot.save(file)` when it has reached the state to show.
class WindowShot : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Saves the first window of the application; false when there is none or it cannot save.
    Q_INVOKABLE bool save(const QString& file) const;
};
