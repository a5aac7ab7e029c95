import QtQuick
import Dovane.Ui
import QtQuick.Layouts
import QtQuick.Templates as T

// The rounded panel that groups content: 16 of padding, as wide as offered, as high as its
// content (or, with `fill`, as high as offered in a layout).
T.Pane {
    id: card

    property bool fill: false

    padding: 16
    implicitWidth: contentWidth + leftPadding + rightPadding
    implicitHeight: contentHeight + topPadding + bottomPadding
    Layout.fillWidth: true
    Layout.fillHeight: fill
    clip: true
    background: Rectangle {
        radius: 16
        color: Theme.soft
        border.width: 1
        border.color: Theme.alpha(Theme.primary, 0.08)
    }
}
