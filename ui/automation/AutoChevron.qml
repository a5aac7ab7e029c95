import QtQuick
import QtQuick.Templates as T
import Dovane.Ui

// The arrow before a node of the monitored folders' tree, 18 wide: pointing down while the
// node is open. A node without children keeps the place empty.
Item {
    id: chevron

    property bool hasKids: false
    property bool open: false
    // The node's name, for the accessible text.
    property string name
    // What assistive technology reads: "Collapse …" or "Expand …".
    property string access

    signal toggled()

    implicitWidth: 18
    implicitHeight: 30

    T.AbstractButton {
        id: chevronButton
        objectName: "chevronButton"
        visible: chevron.hasKids
        anchors.fill: parent
        Accessible.name: chevron.access
        onClicked: chevron.toggled()
        contentItem: Turning {
            open: chevron.open
        }
        PointerArea {}
        FocusRing {
            around: chevronButton
        }
    }
}
