import QtQuick
import QtQuick.Templates as T
import Dovane.Ui

// The label menu of one folder in a popover under its pill. Whether it shows follows
// `Model.menuFor` both ways: it opens and closes with it, and Escape or a click outside closes
// the menu through the model, so a list row built again shows the menu again.
T.Popup {
    id: popup

    required property string folder
    required property bool wanted

    y: parent ? parent.height + 6 : 0
    x: parent ? Math.round((parent.width - width) / 2) : 0
    width: 320
    padding: 0
    // kept inside the window
    margins: 8
    modal: false
    focus: true
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent

    onWantedChanged: wanted ? open() : close()
    Component.onCompleted: if (wanted) open()
    onClosed: if (wanted) Model.closeMenu()

    contentItem: LabelMenu {
        folder: popup.folder
    }
    background: Rectangle {
        color: Theme.bg
        radius: 12
        border.width: 1
        border.color: Theme.line
    }
}
