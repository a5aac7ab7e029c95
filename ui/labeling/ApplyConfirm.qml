import QtQuick
import QtQuick.Templates as T
import Dovane.Ui

// Asks before the plan's labels are written: how many messages in how many folders get a label
// and how many labels are new. Cancel, Escape and a click on the dimmed background close it;
// Apply and Return start the labeling.
FocusScope {
    id: confirm

    focus: true
    Component.onCompleted: card.forceActiveFocus()

    ApplyState {
        id: applyState
        model: Model
    }

    Rectangle {
        objectName: "dim"
        anchors.fill: parent
        color: Qt.rgba(0.149, 0.137, 0.122, 0.32)
        MouseArea {
            anchors.fill: parent
            onClicked: Model.labeling.confirmingApply = false
        }
    }
    SoftShadow {
        x: card.x
        y: card.y + 24
        width: card.width
        height: card.height
        radius: card.radius
    }
    Rectangle {
        id: card
        objectName: "card"
        anchors.centerIn: parent
        width: 520
        height: content.implicitHeight + 64
        radius: 18
        color: Theme.bg
        focus: true
        // Takes clicks, so they never reach the dimmed background.
        MouseArea {
            anchors.fill: parent
        }
        // A modal card: no shortcut of the screen behind it fires and no key reaches it; only
        // quitting stays possible.
        Keys.onShortcutOverride: event => event.accepted = !event.matches(StandardKey.Quit)
        Keys.onEscapePressed: Model.labeling.confirmingApply = false
        Keys.onReturnPressed: Model.labeling.applyLabels()
        Keys.onEnterPressed: Model.labeling.applyLabels()
        Keys.onPressed: event => event.accepted = true

        Column {
            id: content
            x: 32
            y: 32
            width: parent.width - 64
            spacing: 14
            PlainText {
                objectName: "title"
                text: Model.t("ready.confirm.title")
                font: Typo.sized(28, Font.DemiBold)
                color: Theme.fg
            }
            PlainText {
                objectName: "body"
                width: parent.width
                text: applyState.confirmBody
                wrapMode: Text.Wrap
                font: Typo.sized(17, Font.Normal)
                color: Theme.mute
            }
            Item {
                width: parent.width
                height: 8 + buttons.height
                Row {
                    id: buttons
                    anchors.right: parent.right
                    y: 8
                    spacing: 12
                    T.Button {
                        id: cancel
                        objectName: "cancelButton"
                        anchors.verticalCenter: parent.verticalCenter
                        leftPadding: 12
                        rightPadding: 12
                        implicitWidth: implicitContentWidth + leftPadding + rightPadding
                        implicitHeight: 48
                        onClicked: Model.labeling.confirmingApply = false
                        contentItem: PlainText {
                            text: Model.t("lbl.cancel")
                            font: Typo.sized(17, Font.Normal)
                            color: Theme.mute
                            verticalAlignment: Text.AlignVCenter
                        }
                        PointerArea {}
                        FocusRing {
                            around: cancel
                        }
                    }
                    PrimaryPill {
                        objectName: "applyButton"
                        anchors.verticalCenter: parent.verticalCenter
                        text: Model.t("ready.confirm.apply")
                        onClicked: Model.labeling.applyLabels()
                    }
                }
            }
        }
    }
}
