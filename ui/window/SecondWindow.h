#pragma once
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QRect>
#include <QSize>
#include <QUrl>
#include <QVariantMap>

class QQmlEngine;
class QWindow;

// A second top-level window of the program beside the main one (the archive window, the review
// window): made from its QML component on first use, in the engine of the main window so it
// reads the same model, and kept for the program's run. Closed, it is shown again with its
// content as it was, at the size and place it had when it closed; showing never resizes it.
class SecondWindow : public QObject {
    Q_OBJECT
public:
    // `component` is a Window made with `properties`; `size` its first size, centred on the
    // screen.
    SecondWindow(QQmlEngine& engine, QUrl component, QSize size, QVariantMap properties = {},
                 QObject* parent = nullptr);
    ~SecondWindow() override;

    // Shows the window, making it on first use, in front of the others and active. False when
    // the component could not be made.
    bool show();
    // Closes the window when it is shown.
    void close();
    // Whether `window` is this window (false while it does not exist).
    bool owns(const QWindow* window) const;
    // Whether `window` is one of the program's second windows.
    static bool anyOwns(const QWindow* window);
    QQuickWindow* window() const { return window_; }

signals:
    // The window is about to close, however it is closed.
    void closing();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QQmlEngine& engine_;
    QUrl component_;
    QSize size_;
    QVariantMap properties_;
    QPointer<QQuickWindow> window_;
    QRect last_; // where it was when it closed
};
