#pragma once
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <optional>

class QWindow;

// An invisible item that reports whether the window holding it can be seen: in a window that is
// shown, not minimised and exposed, while the application is not hidden. It reports its first
// answer after entering a window, then changes only. X11 and Wayland do not tell an application
// that its window is covered by others, so a covered window counts as seen; a minimised or
// unmapped one is not exposed and counts as unseen.
class WindowVisibilityReader : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit WindowVisibilityReader(QQuickItem* parent = nullptr);
    ~WindowVisibilityReader() override;

signals:
    void visibilityChanged(bool visible);

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void observe(QWindow* window);
    void unobserve();
    void reportLater();
    void report();

    QPointer<QWindow> observed_;
    QList<QMetaObject::Connection> connections_;
    std::optional<bool> last_;
};
