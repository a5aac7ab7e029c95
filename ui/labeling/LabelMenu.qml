import QtQuick
import Dovane.Ui

// The label choice of one folder: the offered names, no label, and a form for a new name. Its
// face follows `Model.labeling.addingLabel`; every choice goes into the plan through the model.
Column {
    id: menu

    required property string folder

    width: 320
    padding: 8
    spacing: 0

    LabelMenuState {
        id: menuState
        model: Model
        folder: menu.folder
    }

    readonly property real inner: width - 2 * padding

    // The list of choices.
    Repeater {
        model: Model.labeling.addingLabel ? [] : menuState.options
        delegate: MenuRow {
            id: choice
            required property var modelData
            required property int index
            objectName: "option" + index
            width: menu.inner
            Accessible.name: modelData.title
            onClicked: Model.labeling.pickLabel(menu.folder, modelData.text)
            contentItem: Row {
                spacing: 8
                Symbol {
                    width: 16
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "checkmark"
                    size: 12
                    font.bold: true
                    opacity: choice.modelData.checked ? 1 : 0
                }
                PlainText {
                    objectName: "title"
                    anchors.verticalCenter: parent.verticalCenter
                    width: choice.availableWidth - 24 - hint.implicitWidth - 8
                    text: choice.modelData.title
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                    font: Typo.sized(15, Font.Normal)
                    color: Theme.fg
                }
                PlainText {
                    id: hint
                    objectName: "hint"
                    anchors.verticalCenter: parent.verticalCenter
                    text: choice.modelData.hint
                    font: Typo.sized(12, Font.Normal)
                    color: Theme.mute
                }
            }
        }
    }
    MenuRow {
        objectName: "addRow"
        visible: !Model.labeling.addingLabel
        width: menu.inner
        onClicked: Model.labeling.addingLabel = true
        contentItem: PlainText {
            text: Model.t("lbl.add")
            font: Typo.sized(15, Font.Normal)
            color: Theme.accent
            verticalAlignment: Text.AlignVCenter
        }
    }
    Item {
        visible: !Model.labeling.addingLabel
        width: menu.inner
        height: 9
        Hairline {
            width: parent.width
            y: 4
        }
    }
    PlainText {
        objectName: "warning"
        visible: !Model.labeling.addingLabel && menuState.warning
        width: menu.inner
        leftPadding: 10
        rightPadding: 10
        bottomPadding: 6
        text: Model.t("lbl.noneNote")
        wrapMode: Text.Wrap
        font: Typo.sized(12, Font.Medium)
        color: Theme.warnText
    }
    PlainText {
        objectName: "note"
        visible: !Model.labeling.addingLabel
        width: menu.inner
        leftPadding: 10
        rightPadding: 10
        bottomPadding: 6
        text: menuState.note
        wrapMode: Text.Wrap
        font: Typo.sized(12, Font.Normal)
        color: Theme.mute
    }

    // The form for a new name.
    PlainText {
        visible: Model.labeling.addingLabel
        leftPadding: 12
        rightPadding: 12
        topPadding: 8
        text: Model.t("lbl.name")
        font: Typo.sized(13, Font.DemiBold)
        color: Theme.mute
    }
    Item {
        visible: Model.labeling.addingLabel
        width: menu.inner
        height: 50
        Rectangle {
            x: 8
            y: 6
            width: parent.width - 16
            height: 44
            radius: 10
            color: "transparent"
            border.width: 2
            border.color: Theme.accent
            NameField {
                id: field
                objectName: "nameField"
                anchors.fill: parent
                leftPadding: 12
                rightPadding: 12
                font: Typo.sized(15, Font.Normal)
                placeholderText: Model.t("lbl.placeholder")
                text: Model.labeling.draftLabel
                onTextEdited: Model.labeling.draftLabel = text
                // Return submits here and goes no further.
                Keys.onReturnPressed: event => {
                    event.accepted = true
                    Model.labeling.commitDraft(menu.folder)
                }
                Keys.onEnterPressed: event => {
                    event.accepted = true
                    Model.labeling.commitDraft(menu.folder)
                }
            }
        }
    }
    Row {
        visible: Model.labeling.addingLabel
        anchors.right: parent.right
        anchors.rightMargin: menu.padding
        MenuRow {
            objectName: "cancelButton"
            leftPadding: 12
            rightPadding: 12
            onClicked: Model.labeling.closeMenu()
            contentItem: PlainText {
                text: Model.t("lbl.cancel")
                font: Typo.body
                color: Theme.mute
                verticalAlignment: Text.AlignVCenter
            }
        }
        MenuRow {
            objectName: "doneButton"
            leftPadding: 12
            rightPadding: 12
            onClicked: Model.labeling.commitDraft(menu.folder)
            contentItem: PlainText {
                text: Model.t("lbl.done")
                font: Typo.sized(15, Font.DemiBold)
                color: Theme.accent
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
    // The name field takes the keyboard a moment after the form appears.
    Timer {
        id: focusLater
        interval: 150
        running: Model.labeling.addingLabel && menu.visible
        onTriggered: if (Model.labeling.addingLabel) field.forceActiveFocus()
    }
}
