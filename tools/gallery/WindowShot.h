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
    // Saves the visible window titled `title` (an alert, say); false when there is none.
    Q_INVOKABLE bool saveTitled(const QString& title, const QString& file) const;
    // Clicks the button showing `text` in the window titled `title`; false when there is none.
    Q_INVOKABLE bool press(const QString& title, const QString& text) const;
};
