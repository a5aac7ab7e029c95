import QtQuick
import Dovane.Ui

// The main window: exactly as large as its root view asks, drawing its own title strip unless
// the window manager's frame is kept (`nativeFrame`).
Window {
    id: window

    required property real layoutHeight
    required property bool nativeFrame

    title: Model.t("app.title")
    flags: nativeFrame ? Qt.Window : (Qt.Window | Qt.FramelessWindowHint)
    width: root.width
    height: root.height
    minimumWidth: root.width
    maximumWidth: root.width
    minimumHeight: root.height
    maximumHeight: root.height
    color: Theme.bg
    visible: true

    // Ctrl+Q, the Quit keys of Linux desktops, closes the window, so the quit guard asks first
    // while work runs.
    Shortcut {
        sequence: "Ctrl+Q"
        context: Qt.ApplicationShortcut
        onActivated: window.close()
    }

    // The archive command, from either window.
    Shortcut {
        sequence: "Ctrl+Shift+A"
        context: Qt.ApplicationShortcut
        onActivated: Model.openArchive("")
    }

    RootView {
        id: root
        layoutHeight: window.layoutHeight
        windowButtons: !window.nativeFrame
        // No title bar lies over the content: without the frame the strip is part of the
        // content, and the window manager's frame lies outside it.
        Component.onCompleted: reportInset(0)
    }
}
