import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Dovane.Ui

// The header of one account's section: the account's name and a number at the right end; a
// collapsible header starts with an arrow and reports a click (`toggled`), a plain one ignores
// clicks.
T.AbstractButton {
    id: header

    // The account's name as shown.
    property string name
    // The number at the right, already written.
    property string count
    property bool collapsible: false
    property bool open: true
    // What assistive technology reads: the name, or "Collapse …"/"Expand …".
    property string access

    signal toggled()

    topPadding: 2
    implicitHeight: 30 + topPadding
    implicitWidth: row.implicitWidth
    Accessible.name: access
    onClicked: if (collapsible) toggled()

    contentItem: RowLayout {
        id: row
        spacing: 6
        Turning {
            visible: header.collapsible
            open: header.open
        }
        PlainText {
            objectName: "accountName"
            text: header.name
            font: Typo.sized(13, Font.DemiBold)
            color: Theme.mute
            elide: Text.ElideRight
            Layout.fillWidth: true
        }
        PlainText {
            objectName: "count"
            text: header.count
            font: Typo.sized(13, Font.Normal)
            color: Theme.mute
        }
    }
    PointerArea {
        pointing: header.collapsible
    }
    FocusRing {
        around: header
        shapeRadius: 8
    }
}
