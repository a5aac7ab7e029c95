import QtQuick
import QtQuick.Templates as T
import Dovane.Ui

// The label menu of one folder in a popover under its pill. Whether it shows follows the
// model's open menu (`Model.labeling.menuFor`) both ways: it opens and closes with it, and Escape
// or a click outside closes the menu through the model, so a row built again shows it again.
T.Popup {
    id: popup

    required property string folder
    required property bool wanted

    y: parent ? parent.height + 6 : 0
    // Below the pill when the window has room for it there, else above it.
    onAboutToShow: {
        const overlay = T.Overlay.overlay
        if (!parent || !overlay) return
        const bottom = parent.mapToItem(overlay, 0, parent.height).y
        y = bottom + 6 + implicitHeight <= overlay.height - 8 ? parent.height + 6 : -implicitHeight - 6
    }
    x: parent ? Math.round((parent.width - width) / 2) : 0
    width: 320
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    padding: 0
    // kept inside the window
    margins: 8
    modal: false
    focus: true
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent

    onWantedChanged: wanted ? open() : close()
    Component.onCompleted: if (wanted) open()
    onClosed: if (wanted) Model.labeling.closeMenu()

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
