import QtQuick
import QtQuick.Controls.Basic as C
import Dovane.Ui

// One exported message, read without the mail client: its head (subject, address, date and
// folder lines, the attachments with a way to save each, the truncation note) above its body,
// the cleaned HTML in the hardened web view or the plain text. It fills exactly the space it is
// given and keeps its head to about half of it, so the body stays in sight. A reader pane keeps
// one for its life: each message shown starts at the top, and the web view, made for the first
// HTML body, loads every later one in place.
Item {
    id: sheetView

    required property MessageSheetState sheet
    // Room kept free at the right of the subject, for an action laid over the sheet.
    property real subjectInset: 0

    Column {
        id: column
        x: 16
        y: 16
        width: sheetView.width - 32
        height: sheetView.height - 32
        spacing: 10

        Flickable {
            id: headArea
            objectName: "headArea"
            width: column.width
            height: sheetView.sheet.headArea(sheetView.height, head.implicitHeight)
            contentWidth: width
            contentHeight: head.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            C.ScrollBar.vertical: ThemedScrollBar { view: headArea }

            Column {
                id: head
                objectName: "head"
                width: headArea.width - 12
                spacing: 10

                TextEdit {
                    id: subjectText
                    objectName: "subject"
                    width: parent.width - sheetView.subjectInset
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    font: Typo.sized(20, Font.DemiBold)
                    color: Theme.fg
                    selectionColor: Theme.alpha(Theme.accent, 0.35)
                    selectedTextColor: Theme.fg
                }
                Repeater {
                    model: sheetView.sheet.lines
                    delegate: Row {
                        id: line
                        required property var modelData
                        objectName: "headLine"
                        width: head.width
                        spacing: 8
                        Text {
                            width: 64
                            text: line.modelData.label
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignRight
                            font: Typo.sized(13, Font.Normal)
                            color: Theme.mute
                        }
                        TextEdit {
                            width: line.width - 72
                            text: line.modelData.value
                            textFormat: TextEdit.PlainText
                            readOnly: true
                            selectByMouse: true
                            wrapMode: TextEdit.Wrap
                            font: Typo.sized(13, Font.Normal)
                            color: Theme.fg
                            selectionColor: Theme.alpha(Theme.accent, 0.35)
                            selectedTextColor: Theme.fg
                        }
                    }
                }
                Column {
                    objectName: "attachments"
                    visible: sheetView.sheet.attachments.length > 0
                    width: head.width
                    spacing: 4
                    Text {
                        textFormat: Text.PlainText
                        text: Model.t("cl.m.att")
                        font: Typo.sized(13, Font.DemiBold)
                        color: Theme.fg
                    }
                    Repeater {
                        model: sheetView.sheet.attachments
                        delegate: Item {
                            id: attachment
                            required property var modelData
                            required property int index
                            objectName: "attachment"
                            width: head.width
                            height: save.height
                            Text {
                                anchors.left: parent.left
                                anchors.right: save.left
                                anchors.rightMargin: 8
                                anchors.verticalCenter: parent.verticalCenter
                                text: attachment.modelData.title
                                textFormat: Text.PlainText
                                elide: Text.ElideMiddle
                                font: Typo.sized(13, Font.Normal)
                                color: Theme.fg
                            }
                            ChipButton {
                                id: save
                                objectName: "saveAttachment"
                                anchors.right: parent.right
                                text: Model.t("cl.att.save")
                                tint: Theme.mute
                                onClicked: sheetView.sheet.saveAttachment(attachment.index)
                            }
                        }
                    }
                    Text {
                        textFormat: Text.PlainText
                        width: head.width
                        text: Model.t("cl.att.note")
                        wrapMode: Text.Wrap
                        font: Typo.sized(12, Font.Normal)
                        color: Theme.mute
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "attError"
                        visible: text !== ""
                        width: head.width
                        text: sheetView.sheet.attError
                        wrapMode: Text.Wrap
                        font: Typo.sized(12, Font.Normal)
                        color: Theme.errText
                    }
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "truncated"
                    visible: sheetView.sheet.truncated
                    width: head.width
                    text: Model.t("cl.m.truncated")
                    wrapMode: Text.Wrap
                    font: Typo.sized(12, Font.Normal)
                    color: Theme.warnText
                }
            }
        }

        Hairline {
            width: column.width
        }

        Item {
            objectName: "body"
            width: column.width
            height: Math.max(0, column.height - headArea.height - 1 - 2 * column.spacing)

            Loader {
                id: htmlBody
                anchors.fill: parent
                visible: sheetView.sheet.html !== ""
                // Out of sight until its document has loaded, so the one before never shows
                // under this message's head; still visible to the engine, which draws on.
                opacity: item && item.loaded ? 1 : 0
                active: false
                sourceComponent: SafeWebView {
                    objectName: "htmlBody"
                    html: sheetView.sheet.html
                }
            }
            Flickable {
                id: textArea
                objectName: "textBody"
                anchors.fill: parent
                visible: sheetView.sheet.html === ""
                contentWidth: width
                contentHeight: bodyText.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                C.ScrollBar.vertical: ThemedScrollBar { view: textArea }
                TextEdit {
                    id: bodyText
                    objectName: "bodyText"
                    width: textArea.width - 12
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    font: Typo.sized(14, Font.Normal)
                    color: Theme.fg
                    selectionColor: Theme.alpha(Theme.accent, 0.35)
                    selectedTextColor: Theme.fg
                }
            }
        }
    }

    // A text edit converts what it holds when its format changes (rich text to its source): the
    // format goes first, so the text set after it is exactly the new one.
    function put(edit, styled, plain) {
        edit.textFormat = styled !== "" ? TextEdit.RichText : TextEdit.PlainText
        edit.text = styled !== "" ? styled : plain
    }
    // Each message is set whole and starts at the top; the web view is made for the first HTML
    // body and kept.
    function showContent() {
        put(subjectText, sheet.styledSubject, sheet.subject)
        put(bodyText, sheet.styledText, sheet.text)
        headArea.contentY = 0
        textArea.contentY = 0
        if (sheet.html !== "")
            htmlBody.active = true
    }
    Connections {
        target: sheetView.sheet
        function onContentChanged() {
            sheetView.showContent()
        }
    }
    Component.onCompleted: showContent()
}
