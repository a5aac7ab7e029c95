import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// The attention list: one warning-tinted row per item, with the item's actions as small
// buttons. `items` (an AttentionRows) shows a chosen list; without it, every item of the model.
Column {
    id: issues
    objectName: "IssuesView"

    property AttentionRows items: null
    readonly property AttentionRows shown: items ? items : own

    spacing: 8

    AttentionRows {
        id: own
        model: issues.items ? null : Model
    }

    Repeater {
        model: issues.shown
        delegate: Rectangle {
            id: row

            required property int index
            required property string itemId
            required property string text
            required property string actionTitle
            required property var more

            objectName: "issue-" + itemId
            width: issues.width
            height: content.implicitHeight + 16
            radius: 12
            color: Theme.alpha(Theme.warnText, 0.10)
            border.width: 1
            border.color: Theme.alpha(Theme.warnText, 0.28)
            clip: true

            RowLayout {
                id: content
                x: 12
                y: 8
                width: row.width - 24
                spacing: 10

                StatusDot {
                    dotState: "warn"
                    pulse: false
                }
                PlainText {
                    objectName: "text"
                    Layout.fillWidth: true
                    text: row.text
                    font: Typo.body
                    color: Theme.fg
                    wrapMode: Text.Wrap
                }
                Item {
                    implicitWidth: 8
                }
                ChipButton {
                    objectName: "action"
                    visible: row.actionTitle !== ""
                    text: row.actionTitle
                    tint: Theme.systemAccent
                    onClicked: issues.shown.run(row.itemId)
                }
                Repeater {
                    model: row.more
                    delegate: ChipButton {
                        required property var modelData
                        objectName: "more-" + modelData.title
                        text: modelData.title
                        tint: Theme.mute
                        onClicked: issues.shown.runMore(row.itemId, modelData.id)
                    }
                }
            }
        }
    }
}
