import QtQuick
import QtQml.Models
import Dovane.Ui
import QtQuick.Controls.Basic as C

// The window's own title strip, 52 high across the top: dragging it moves the window, the three
// window buttons sit at x 20, 40 and 60, and its context menu holds the menu commands (the
// working-mode picker once the modes are unlocked). With the window manager's frame
// (`windowButtons` false) only the menu stays.
Item {
    id: strip

    property bool windowButtons: true
    readonly property alias menu: menu

    height: 52

    WorkingMode {
        id: working
        model: Model
    }

    // The window manager moves the window only once the pointer drags it. Asked on a mere press
    // (a click on a disabled tab or button above lets its press through to here) it would go on
    // moving the window after the release, until the next click dropped it where the pointer was.
    MouseArea {
        id: drag
        objectName: "dragArea"
        // The window manager was asked to move the window, since the last press.
        property bool moving: false
        property point pressedAt

        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onPressed: mouse => {
            moving = false
            pressedAt = Qt.point(mouse.x, mouse.y)
            if (mouse.button === Qt.RightButton)
                menu.popup()
        }
        onPositionChanged: mouse => {
            if (moving || !(mouse.buttons & Qt.LeftButton) || !strip.windowButtons
                    || !strip.Window.window)
                return
            if (Math.abs(mouse.x - pressedAt.x) + Math.abs(mouse.y - pressedAt.y)
                    < Qt.styleHints.startDragDistance)
                return
            moving = true
            strip.Window.window.startSystemMove()
        }
    }

    component WindowButton: Rectangle {
        id: button
        signal clicked
        property color tint
        width: 12
        height: 12
        radius: 6
        y: (strip.height - height) / 2
        visible: strip.windowButtons
        // A button that cannot act is drawn grey, as desktops draw it.
        color: !enabled ? Theme.line : area.hovered ? Qt.darker(tint, 1.15) : tint
        border.width: 1
        border.color: Theme.alpha(Theme.fg, 0.12)
        PointerArea {
            id: area
            pointing: button.enabled
        }
        TapHandler {
            onTapped: button.clicked()
        }
    }

    // A window whose size is fixed has nothing to zoom to: full screen would leave it as large
    // as before in a corner of an empty screen.
    readonly property bool resizable: {
        const w = strip.Window.window
        return !!w && (w.minimumWidth !== w.maximumWidth || w.minimumHeight !== w.maximumHeight)
    }

    WindowButton {
        objectName: "closeButton"
        x: 20
        tint: Theme.errText
        onClicked: strip.Window.window.close()
    }
    WindowButton {
        objectName: "minimizeButton"
        x: 40
        tint: Theme.warnDot
        onClicked: strip.Window.window.showMinimized()
    }
    WindowButton {
        objectName: "zoomButton"
        x: 60
        tint: Theme.okDot
        enabled: strip.resizable
        onClicked: {
            const w = strip.Window.window
            if (w.visibility === Window.FullScreen)
                w.showNormal()
            else
                w.showFullScreen()
        }
    }

    // The menus in the window's colours, in either appearance.
    component StripMenu: C.Menu {
        palette.window: Theme.bg
        palette.windowText: Theme.fg
        palette.base: Theme.bg
        palette.text: Theme.fg
        palette.dark: Theme.line
        palette.mid: Theme.line
        palette.midlight: Theme.soft
        palette.light: Theme.soft
        palette.button: Theme.soft
        palette.buttonText: Theme.fg
        palette.highlight: Theme.accent
        palette.highlightedText: Theme.onacc
        font: Typo.body
    }

    StripMenu {
        id: menu
        objectName: "stripMenu"

        MenuLine {
            objectName: "archiveItem"
            text: Model.t("ar.menu")
            onTriggered: Model.openArchive("")
        }
    }

    // The working-mode picker, only while the modes are unlocked.
    StripMenu {
        id: modeMenu
        objectName: "modeMenu"
        title: Model.t("mode.menu")

        Instantiator {
            model: working.modes
            delegate: MenuLine {
                required property string modelData
                objectName: "mode-" + modelData
                text: working.name(modelData)
                checkable: true
                checked: working.mode === modelData
                onTriggered: working.choose(modelData)
            }
            onObjectAdded: (index, object) => modeMenu.insertItem(index, object)
            onObjectRemoved: (index, object) => modeMenu.removeItem(object)
        }
    }
    readonly property bool picker: Model.modeUnlocked
    onPickerChanged: showPicker()
    Component.onCompleted: showPicker()
    function showPicker() {
        const shown = menu.count > 1
        if (picker && !shown)
            menu.addMenu(modeMenu)
        else if (!picker && shown)
            menu.takeMenu(1)
    }
}
