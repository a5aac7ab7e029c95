import QtQuick
import QtQuick.Templates as T
import Dovane.Ui

// One row of the label menu: a plain button across the menu's width, at least 44 high, whose
// background turns soft under the pointer.
T.Button {
    id: control

    padding: 0
    leftPadding: 10
    rightPadding: 10
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(44, implicitContentHeight)
    background: Item {
        HoverFill {}
    }
    FocusRing {
        around: control
        shapeRadius: 6
    }
}
