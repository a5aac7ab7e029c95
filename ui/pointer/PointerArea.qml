import QtQuick
import Dovane.Ui

// The hover flag (`hovered`) and the cursor of one control. It takes no clicks, drags or wheel
// turns, and it keeps reporting hover while the control is disabled.
HoverHandler {
    // false: entering and leaving are still reported, but the cursor stays the arrow.
    property bool pointing: true

    cursorShape: pointing ? Qt.PointingHandCursor : Qt.ArrowCursor
}
