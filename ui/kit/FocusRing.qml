import QtQuick
import QtQuick.Templates as T
import Dovane.Ui

// The ring that keyboard focus (Tab) shows just outside a control's shape; a click never shows
// it. Laid inside the control `around`, whose shape has the corner radius `shapeRadius`.
Rectangle {
    required property T.Control around
    property real shapeRadius: around.height / 2

    objectName: "focusRing"
    visible: around.visualFocus
    anchors.fill: parent
    anchors.margins: -3
    radius: shapeRadius + 3
    color: "transparent"
    border.width: 2
    border.color: Theme.alpha(Theme.accent, 0.7)
}
