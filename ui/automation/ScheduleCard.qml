import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Dovane.Ui

// The schedule card: whether new messages are labeled by themselves, the schedule menu, the
// gear that opens the label management sheet, and a line on what the schedule does.
Rectangle {
    id: card

    property AutomationState automation

    implicitHeight: column.implicitHeight + 24
    radius: 14
    color: Theme.soft

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 4

        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            PlainText {
                objectName: "cardTitle"
                text: card.automation.cardTitle
                font: Typo.sized(14, Font.DemiBold)
                color: Theme.fg
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 13
                elide: Text.ElideRight
                maximumLineCount: 1
                Layout.fillWidth: true
                Layout.rightMargin: 6
            }
            ScheduleMenu {
                automation: card.automation
            }
            T.AbstractButton {
                id: gear
                objectName: "gear"
                implicitWidth: 34
                implicitHeight: 34
                Accessible.name: Model.t("lbl.manage.title")
                HelpTip {
                    text: Model.t("lbl.manage.title")
                    shown: feel.hovered
                }
                onClicked: card.automation.openSheet()
                background: Rectangle {
                    radius: width / 2
                    color: Theme.bg
                }
                contentItem: Symbol {
                    symbol: "gearshape"
                    size: 15
                    color: Theme.mute
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                ClickFeel {
                    id: feel
                    grow: 1.06
                }
                FocusRing {
                    around: gear
                }
            }
        }
        PlainText {
            objectName: "cardText"
            text: card.automation.cardText
            font: Typo.sized(13, Font.Normal)
            color: Theme.mute
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }
}
