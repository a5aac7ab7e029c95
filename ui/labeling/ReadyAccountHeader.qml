import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Dovane.Ui

// The line of one account in a scan of several: its name and counts; a click opens its folders
// and closes the other account's.
Column {
    id: header

    required property string acc
    readonly property bool open: Model.labeling.readyAcc === acc

    ReadyState {
        id: readyState
        model: Model
    }

    T.Button {
        id: accountButton
        objectName: "accountButton"
        width: header.width
        implicitHeight: 48
        Accessible.name: Model.accLabel(header.acc)
        Accessible.description: Model.t(header.open ? "ready.collapse" : "ready.expand")
        onClicked: Model.labeling.toggleAccount(header.acc)
        contentItem: RowLayout {
            spacing: 8
            Item {
                Layout.preferredWidth: 24
                Layout.preferredHeight: 48
                Symbol {
                    objectName: "accountChevron"
                    anchors.centerIn: parent
                    symbol: "chevron.down"
                    size: 11
                    font.bold: true
                    color: Theme.mute
                    rotation: header.open ? 0 : -90
                }
            }
            PlainText {
                objectName: "accountName"
                Layout.fillWidth: true
                text: Model.accLabel(header.acc)
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Typo.sized(17, Font.DemiBold)
                color: Theme.fg
            }
            PlainText {
                objectName: "accountSummary"
                Layout.leftMargin: 8
                text: readyState.accSummaries[header.acc] ?? ""
                font: Typo.sized(14, Font.Normal)
                color: Theme.mute
            }
        }
        ClickFeel {
            grow: 1
            dim: true
        }
        FocusRing {
            around: accountButton
            shapeRadius: 8
        }
    }
    Hairline {
        width: header.width
    }
}
