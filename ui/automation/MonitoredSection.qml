import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Dovane.Ui

// One account's section when many folders are monitored: an arrow, the account's name over its
// folder and label counts, and when it last labeled. A click opens or closes the section.
T.AbstractButton {
    id: section

    property var line: ({})

    implicitHeight: Math.max(56, row.implicitHeight)
    Accessible.name: line.access

    contentItem: RowLayout {
        id: row
        spacing: 12
        Turning {
            open: section.line.open
        }
        Column {
            spacing: 2
            Layout.fillWidth: true
            PlainText {
                objectName: "sectionName"
                width: parent.width
                text: section.line.accName
                font: Typo.sized(15, Font.DemiBold)
                color: Theme.fg
                elide: Text.ElideMiddle
            }
            PlainText {
                objectName: "summary"
                text: section.line.summary
                font: Typo.sized(13, Font.Normal)
                color: Theme.mute
            }
        }
        PlainText {
            objectName: "labeled"
            visible: text !== ""
            text: section.line.right
            font: Typo.sized(13, Font.Normal)
            color: Theme.mute
            Layout.leftMargin: 8
        }
    }
    PointerArea {}
    FocusRing {
        around: section
        shapeRadius: 8
    }
}
